// AnalyticsLine: one analytics record as one line of JSON, written into a caller's buffer.
//
//   {"seq":3,"kind":"design","id":"PlaytimeMoreThan(s):80","fields":{},"gameTime":40.017,
//    "wallClock":"2026-12-25T01:47:54.123Z"}
//
// Progress events carry {"status","level"} and, when completed, "score"; business events {"currency",
// "amount","itemType","cartType"} with the item id as "id". Texts are escaped for JSON, and bytes that are
// not UTF-8 become U+FFFD, so every line reads back. Formatting allocates nothing; it keeps the last
// second's date text for the next line, so call it from the main thread only. Depends on AnalyticsQueue
// (the record).
#pragma once

#include <cstddef>

#include "engine/services/AnalyticsQueue.h"

namespace ty {

// Every record fits in this many bytes, even with every character escaped.
inline constexpr size_t kAnalyticsLineCapacity = 4096;

// Writes the record and its newline into `out`; returns the length written (0 when it does not fit).
size_t FormatAnalyticsLine(const AnalyticsRecord& record, char* out, size_t capacity);

}  // namespace ty
