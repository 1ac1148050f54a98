/*
 * Builds one JSON line for an analytics record in a caller's buffer, piece by piece through a
 * small writer. All output passes through Raw, whose room check latches a failure, so the
 * formatter can write every piece unchecked and ask once at the end. The date text is kept in
 * static storage shared by all writers, which ties formatting to one thread.
 */
#include "engine/services/AnalyticsLine.h"

#include <charconv>
#include <cstring>
#include <ctime>
#include <string_view>

namespace ty {

namespace {

// Appends to a fixed buffer; once something does not fit, everything after is refused.
class LineWriter {
  public:
    LineWriter(char* out, size_t capacity) : out_(out), capacity_(capacity) {}

    // A piece goes in whole or not at all, so the buffer is never overrun and no piece is cut in
    // the middle.
    void Raw(std::string_view text) {
        if (!Room(text.size()))
            return;
        std::memcpy(out_ + length_, text.data(), text.size());
        length_ += text.size();
    }
    void Char(char c) { Raw(std::string_view(&c, 1)); }
    template <typename Number>
    void Integer(Number value) {
        // The longest 64-bit integer takes 20 characters, sign included, so the conversion cannot
        // run out of room.
        char digits[24];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
        Raw(std::string_view(digits, size_t(end - digits)));
    }
    // Seconds with three decimals, from whole milliseconds: cheaper than a floating-point conversion.
    void Seconds(double value) {
        // Written as a negated comparison so that NaN is caught along with negatives. The upper
        // bound keeps the product below: 9.0e15 * 1000 is 9.0e18, just under the int64_t maximum
        // of about 9.22e18.
        if (!(value >= 0.0) || value > 9.0e15) {
            Raw("0.000");
            return;
        }
        // Adding 0.5 rounds to the nearest millisecond: 40.0166 becomes 40017, written as "40" and
        // then ".017".
        const auto milliseconds = int64_t(value * 1000.0 + 0.5);
        Integer(milliseconds / 1000);
        const int fraction = int(milliseconds % 1000);
        const char digits[4] = {'.', char('0' + fraction / 100), char('0' + fraction / 10 % 10),
                                char('0' + fraction % 10)};
        Raw(std::string_view(digits, 4));
    }
    // Each pass takes a plain run, one ASCII character to escape, or one multi-byte sequence, and
    // always moves i forward.
    void Text(std::string_view text) {
        Char('"');
        size_t i = 0;
        while (i < text.size()) {
            // Runs of characters that need no escaping go in one copy.
            size_t plain = i;
            while (plain < text.size() && IsPlain(static_cast<unsigned char>(text[plain])))
                ++plain;
            if (plain > i) {
                Raw(text.substr(i, plain - i));
                i = plain;
                continue;
            }
            const auto c = static_cast<unsigned char>(text[i]);
            if (c < 0x80) {
                Escaped(c);
                ++i;
                continue;
            }
            const size_t length = Utf8Length(text, i);
            if (length == 0) {
                // Only the one bad byte is replaced and scanning resumes at the next, so valid
                // text right after it survives.
                Raw("\\ufffd");
                ++i;
            } else {
                Raw(text.substr(i, length));
                i += length;
            }
        }
        Char('"');
    }
    void Key(std::string_view key) {
        Text(key);
        Char(':');
    }
    // ISO 8601 in UTC with milliseconds, by hand: strftime would consult the time zone on every call. The
    // date and time of day are worked out once per second; lines come in bursts within the same second.
    void WallClock(int64_t milliseconds) {
        if (milliseconds < 0)
            milliseconds = 0;
        // Seconds are never negative here, so -1 cannot match and the first call fills the cache.
        static int64_t cachedSeconds = -1;
        static char cached[19];
        const int64_t seconds = milliseconds / 1000;
        if (seconds != cachedSeconds) {
            const std::time_t t = std::time_t(seconds);
            std::tm parts{};
            gmtime_r(&t, &parts);
            // Fills digits from the right and pads with zeros: 7 in width 2 becomes "07".
            const auto put = [](char* at, int value, int width) {
                for (int k = width - 1; k >= 0; --k, value /= 10)
                    at[k] = char('0' + value % 10);
            };
            // gmtime_r counts years from 1900 and months from 0, hence the two additions.
            put(cached, parts.tm_year + 1900, 4);
            cached[4] = '-';
            put(cached + 5, parts.tm_mon + 1, 2);
            cached[7] = '-';
            put(cached + 8, parts.tm_mday, 2);
            cached[10] = 'T';
            put(cached + 11, parts.tm_hour, 2);
            cached[13] = ':';
            put(cached + 14, parts.tm_min, 2);
            cached[16] = ':';
            put(cached + 17, parts.tm_sec, 2);
            cachedSeconds = seconds;
        }
        const int ms = int(milliseconds % 1000);
        // The tail carries the closing quote: 123 ms gives .123Z and the quote that ends the
        // string.
        const char tail[6] = {'.', char('0' + ms / 100), char('0' + ms / 10 % 10), char('0' + ms % 10), 'Z',
                              '"'};
        Char('"');
        Raw(std::string_view(cached, sizeof cached));
        Raw(std::string_view(tail, sizeof tail));
    }

    bool Failed() const { return failed_; }
    size_t Length() const { return length_; }

  private:
    static bool IsPlain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }
    // Once set, the failure stays, so a short later piece cannot slip in after a missing one and
    // leave a line with a hole.
    bool Room(size_t n) {
        if (failed_ || length_ + n > capacity_) {
            failed_ = true;
            return false;
        }
        return true;
    }
    void Escaped(unsigned char c) {
        switch (c) {
            case '"':
                Raw("\\\"");
                return;
            case '\\':
                Raw("\\\\");
                return;
            case '\n':
                Raw("\\n");
                return;
            case '\r':
                Raw("\\r");
                return;
            case '\t':
                Raw("\\t");
                return;
            default:
                break;
        }
        if (c < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            const char code[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            Raw(std::string_view(code, 6));
            return;
        }
        Char(char(c));
    }
    // The length of the well-formed UTF-8 sequence starting at `at` (0 when it is not one).
    static size_t Utf8Length(std::string_view text, size_t at) {
        const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
        const unsigned char lead = byte(0);
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
        // Leads 0xC0 and 0xC1 are left out because they could only start overlong forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;  // no overlong forms
            if (lead == 0xED)
                high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;  // nothing above U+10FFFF
        } else {
            return 0;
        }
        // The length test comes first so that byte(1) is not read past the end of the text. ED A0
        // 80, which would encode the surrogate U+D800, fails here because A0 is above the 9F
        // limit.
        if (at + length > text.size() || byte(1) < low || byte(1) > high)
            return 0;
        for (size_t k = 2; k < length; ++k) {
            if (byte(k) < 0x80 || byte(k) > 0xBF)
                return 0;
        }
        return length;
    }

    char* out_;
    size_t capacity_;
    size_t length_ = 0;
    bool failed_ = false;
};

}  // namespace

// Punctuation and most keys are fixed text copied raw; values that are texts go through Text for
// quoting and escaping. The meaning of record.fields depends on the kind, so the order read here
// must match the order in which the record was filled.
size_t FormatAnalyticsLine(const AnalyticsRecord& record, char* out, size_t capacity) {
    LineWriter w(out, capacity);
    w.Raw("{\"seq\":");
    w.Integer(record.sequence);
    w.Raw(",\"kind\":");
    w.Text(AnalyticsKindName(record.kind));
    w.Raw(",\"id\":");
    w.Text(record.id.View());
    w.Raw(",\"fields\":{");
    switch (record.kind) {
        case AnalyticsKind::Design:
            break;
        case AnalyticsKind::Progress:
            w.Key("status");
            w.Text(ProgressStatusName(record.status));
            w.Raw(",\"level\":");
            w.Text(record.fields[0].View());
            // Without a number the key is left out altogether, so a reader can tell no score from
            // a score of 0.
            if (record.hasNumber) {
                w.Raw(",\"score\":");
                w.Integer(record.number);
            }
            break;
        case AnalyticsKind::Business:
            w.Key("currency");
            w.Text(record.fields[0].View());
            w.Raw(",\"amount\":");
            w.Integer(record.number);
            w.Raw(",\"itemType\":");
            w.Text(record.fields[1].View());
            w.Raw(",\"cartType\":");
            w.Text(record.fields[2].View());
            break;
    }
    w.Raw("},\"gameTime\":");
    w.Seconds(record.gameSeconds);
    w.Raw(",\"wallClock\":");
    w.WallClock(record.wallMilliseconds);
    w.Raw("}\n");
    // After a failure the buffer may hold the start of a line; 0 tells the caller to ignore it.
    return w.Failed() ? 0 : w.Length();
}

}  // namespace ty
