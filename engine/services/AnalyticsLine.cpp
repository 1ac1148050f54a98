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

    void Raw(std::string_view text) {
        if (!Room(text.size()))
            return;
        std::memcpy(out_ + length_, text.data(), text.size());
        length_ += text.size();
    }
    void Char(char c) { Raw(std::string_view(&c, 1)); }
    template <typename Number>
    void Integer(Number value) {
        char digits[24];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
        Raw(std::string_view(digits, size_t(end - digits)));
    }
    void Seconds(double value) {
        char digits[40];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 3);
        if (ec != std::errc())
            Raw("0");
        else
            Raw(std::string_view(digits, size_t(end - digits)));
    }
    void Text(std::string_view text) {
        Char('"');
        size_t i = 0;
        while (i < text.size()) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c < 0x80) {
                Escaped(c);
                ++i;
                continue;
            }
            const size_t length = Utf8Length(text, i);
            if (length == 0) {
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
    // ISO 8601 in UTC with milliseconds, by hand: strftime would consult the time zone on every call.
    void WallClock(int64_t milliseconds) {
        if (milliseconds < 0)
            milliseconds = 0;
        const std::time_t seconds = std::time_t(milliseconds / 1000);
        std::tm parts{};
        gmtime_r(&seconds, &parts);
        char text[24];
        const auto put = [&](size_t at, int value, int width) {
            for (int k = width - 1; k >= 0; --k, value /= 10)
                text[at + size_t(k)] = char('0' + value % 10);
        };
        put(0, parts.tm_year + 1900, 4);
        text[4] = '-';
        put(5, parts.tm_mon + 1, 2);
        text[7] = '-';
        put(8, parts.tm_mday, 2);
        text[10] = 'T';
        put(11, parts.tm_hour, 2);
        text[13] = ':';
        put(14, parts.tm_min, 2);
        text[16] = ':';
        put(17, parts.tm_sec, 2);
        text[19] = '.';
        put(20, int(milliseconds % 1000), 3);
        text[23] = 'Z';
        Char('"');
        Raw(std::string_view(text, sizeof text));
        Char('"');
    }

    bool Failed() const { return failed_; }
    size_t Length() const { return length_; }

  private:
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
    return w.Failed() ? 0 : w.Length();
}

}  // namespace ty
