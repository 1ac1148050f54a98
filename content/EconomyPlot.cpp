/*
 * Builds the whole picture as one string, written front to back; since SVG paints in document
 * order, what is appended later lies on top. The minute scale and the label rows are worked out
 * once, before the panel loop, so a course change stands at the same x and in the same row in each
 * panel. Each panel then takes its own value range from the samples and draws frame, grid, ticks,
 * course changes and last its series. Samples and changes with non-finite numbers are passed over
 * instead of spoiling a scale.
 */
#include "content/EconomyPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace content {

namespace {

constexpr double kWidth = 960.0;
constexpr double kLeft = 96.0;
constexpr double kRight = 24.0;
constexpr double kTitleHeight = 56.0;
constexpr double kPanelHeight = 190.0;
// The gap holds what hangs below a panel: tick numbers 18 and the axis name 34 under its bottom
// edge. A smaller gap would push them into the next panel.
constexpr double kPanelGap = 48.0;
constexpr int kTargetTicks = 5;
// Course-change labels: rows under a panel's top edge, each label as wide as its text at about 0.62 em a
// character (the widest digits and lower case of a sans-serif face). A label that fits in no row is left
// out; its line stays.
constexpr double kLabelFont = 10.0;
constexpr double kLabelCharWidth = 0.62 * kLabelFont;
constexpr double kLabelRowHeight = 12.0;
constexpr double kLabelGap = 4.0;
constexpr int kLabelRows = 3;

// How one series is read and drawn. `id` and `colour` go into the SVG unescaped, so they must hold
// no XML special characters; `axisName` is escaped. `steps` draws a value as held until the next
// sample instead of sloping towards it.
struct Panel {
    const char* id;
    const char* axisName;
    const char* colour;
    bool steps;
    // Whole numbers: no tick between two of them.
    bool whole;
    double (*value)(const EconomySample&);
};

const Panel kPanels[] = {
    {"wallet", "wallet (money)", "#1f77b4", false, false,
     [](const EconomySample& s) { return double(s.wallet); }},
    {"income-per-minute", "income per minute", "#2ca02c", false, false,
     [](const EconomySample& s) { return double(s.incomePerMinute); }},
    {"run-score", "run score (coins)", "#d62728", false, true,
     [](const EconomySample& s) { return double(s.runScore); }},
    {"course-level", "course level", "#9467bd", true, true,
     [](const EconomySample& s) { return double(s.courseLevel); }},
};

struct Range {
    double low = 0.0, high = 1.0, step = 0.2;
};

// Round tick steps (1, 2 or 5 times a power of ten) and a range that starts and ends on a tick.
Range NiceRange(double low, double high, bool whole = false) {
    // A flat or empty series would give a zero-wide range, whose logarithm and later division
    // fail. One unit of height is added, so 0 .. 0 becomes 0 .. 1.
    if (!(high > low))
        high = low + 1.0;
    // The first round step not below a fifth of the span wins. For 0 .. 37 the rough step is 7.4
    // and the power 1, so 1, 2 and 5 are too small and 10 is taken, giving 0 .. 40 with ticks at
    // 0, 10, 20, 30 and 40.
    const double rough = (high - low) / kTargetTicks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        if (step >= rough)
            break;
    }
    // A small span would get fractional steps: 0 .. 2 gives 0.5, raised here to 1.
    if (whole)
        step = std::max(step, 1.0);
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

// Tick text, shortened from ten thousand up: 9000 stays "9000", 12500 becomes "12.5k", 2000000
// becomes "2M". Adding steps up can leave a tiny remainder where zero is meant, so anything below
// 1e-9 prints as 0.
std::string Number(double v) {
    char text[32];
    const double a = std::fabs(v);
    if (a >= 1e9)
        std::snprintf(text, sizeof text, "%gB", v / 1e9);
    else if (a >= 1e6)
        std::snprintf(text, sizeof text, "%gM", v / 1e6);
    else if (a >= 1e4)
        std::snprintf(text, sizeof text, "%gk", v / 1e3);
    else
        std::snprintf(text, sizeof text, "%g", std::fabs(v) < 1e-9 ? 0.0 : v);
    return text;
}

// The arguments are doubles, so `format` may hold only floating-point conversions, four at the
// most; unused ones are ignored. The result is cut at 255 characters, which is why titles and
// names of any length are added to the string directly.
void Append(std::string& out, const char* format, double a, double b = 0.0, double c = 0.0, double d = 0.0) {
    char text[256];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    out += text;
}

// Where each course change's label goes: its row, or -1 when it would overlap the labels in every row.
// Labels are placed from left to right, each in the first row whose last label ends before it begins.
std::vector<int> LabelRows(const std::vector<CourseChange>& changes, const std::vector<double>& xs) {
    std::vector<size_t> order;
    for (size_t i = 0; i < changes.size(); ++i)
        if (std::isfinite(changes[i].minutes))
            order.push_back(i);
    // Sorting indices leaves `changes` and `xs` in step with each other, and the rows returned
    // follow the caller's order. Changes at the same x keep their given order, so the earlier
    // entry gets the higher row.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return xs[a] < xs[b]; });
    std::vector<int> rows(changes.size(), -1);
    double rowEnds[kLabelRows];
    // Far left of any label, so the first one in each row fits.
    std::fill(std::begin(rowEnds), std::end(rowEnds), -1e300);
    for (size_t i : order) {
        char text[32];
        const int length = std::snprintf(text, sizeof text, "level %d", changes[i].level);
        // The same 3 units right of the line at which the label is drawn later; the two must
        // change together.
        const double left = xs[i] + 3.0;
        for (int row = 0; row < kLabelRows; ++row) {
            // "level 3" is 7 characters, 43.4 wide. With its line at x = 100 it runs from 103 to
            // 146.4, so the next label fits in this row only from 150.4, a line at 147.4 or later;
            // a nearer one tries the row below.
            if (left >= rowEnds[row] + kLabelGap) {
                rows[i] = row;
                rowEnds[row] = left + kLabelCharWidth * double(std::max(length, 0));
                break;
            }
        }
    }
    return rows;
}

}  // namespace

// One pass over the bytes, so an entity written here is not escaped again, but text that already
// holds "&amp;" comes out as "&amp;amp;". Bytes of multi-byte UTF-8 characters pass through
// unchanged.
std::string EscapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // Control characters other than tab and line ends are not allowed in XML 1.0 at all.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    out += '?';
                else
                    out += c;
        }
    }
    return out;
}

std::string EconomyPlotSvg(const std::vector<EconomySample>& samples,
                           const std::vector<CourseChange>& changes, const std::string& title) {
    const double plotWidth = kWidth - kLeft - kRight;
    // The 4 here and in the reserve below is the number of entries in kPanels. With another panel
    // and the old 4, that panel would fall below the picture's edge.
    const double height = kTitleHeight + 4 * (kPanelHeight + kPanelGap) + 8.0;
    double lastMinute = 0.0;
    for (const EconomySample& s : samples)
        if (std::isfinite(s.minutes))
            lastMinute = std::max(lastMinute, double(s.minutes));
    // At least one minute wide, so a run without samples still has an axis.
    const Range xRange = NiceRange(0.0, std::max(lastMinute, 1.0));
    auto xOf = [&](double minutes) {
        return kLeft + (minutes - xRange.low) / (xRange.high - xRange.low) * plotWidth;
    };

    std::vector<double> changeXs;
    changeXs.reserve(changes.size());
    // A change without a finite time gets a placeholder to keep the indices aligned; LabelRows and
    // the drawing loop both skip it.
    for (const CourseChange& c : changes)
        changeXs.push_back(std::isfinite(c.minutes) ? xOf(c.minutes) : 0.0);
    const std::vector<int> labelRows = LabelRows(changes, changeXs);

    std::string svg;
    svg.reserve(4096 + samples.size() * 4 * 24);
    Append(
        svg,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
        "font-family=\"sans-serif\" font-size=\"12\">\n",
        kWidth, height, kWidth, height);
    svg += "<title>" + EscapeXml(title) + "</title>\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    Append(svg, "<text x=\"%.0f\" y=\"32\" font-size=\"18\" font-weight=\"bold\" text-anchor=\"middle\">",
           kWidth / 2);
    svg += EscapeXml(title) + "</text>\n";

    for (size_t p = 0; p < std::size(kPanels); ++p) {
        const Panel& panel = kPanels[p];
        const double top = kTitleHeight + double(p) * (kPanelHeight + kPanelGap);
        const double bottom = top + kPanelHeight;
        // Starting both at 0 keeps the zero line in the panel, even for a wallet that never comes
        // near it.
        double low = 0.0, high = 0.0;
        for (const EconomySample& s : samples) {
            const double v = panel.value(s);
            if (std::isfinite(v)) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
        const Range yRange = NiceRange(low, high, panel.whole);
        auto yOf = [&](double v) {
            // SVG's y grows downwards, so the value is measured up from the bottom edge.
            return bottom - (v - yRange.low) / (yRange.high - yRange.low) * kPanelHeight;
        };

        svg += "<g class=\"panel\">\n";
        Append(
            svg,
            "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#fafafa\" stroke=\"#444\"/>\n",
            kLeft, top, plotWidth, kPanelHeight);
        // The y axis: grid lines with their values, and the name of what is drawn.
        for (double v = yRange.low; v <= yRange.high + yRange.step * 0.5; v += yRange.step) {
            // The loop runs half a step past the top because repeated adding may land slightly
            // above it; the last tick is still drawn and no extra one is.
            const double y = yOf(v);
            Append(svg, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#ddd\"/>", kLeft, y,
                   kLeft + plotWidth, y);
            Append(svg, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\">", kLeft - 6, y + 4);
            svg += Number(v) + "</text>\n";
        }
        Append(svg, "<text transform=\"translate(%.1f %.1f) rotate(-90)\" text-anchor=\"middle\">", 18.0,
               (top + bottom) / 2);
        svg += EscapeXml(panel.axisName) + "</text>\n";
        // The x axis: ticks in game minutes under every panel.
        for (double m = xRange.low; m <= xRange.high + xRange.step * 0.5; m += xRange.step) {
            const double x = xOf(m);
            Append(svg, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#444\"/>", x, bottom,
                   x, bottom + 5);
            Append(svg, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">", x, bottom + 18);
            svg += Number(m) + "</text>\n";
        }
        Append(svg, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">game minutes</text>\n",
               kLeft + plotWidth / 2, bottom + 34);
        for (size_t i = 0; i < changes.size(); ++i) {
            const CourseChange& c = changes[i];
            if (!std::isfinite(c.minutes))
                continue;
            const double x = changeXs[i];
            Append(svg,
                   "<line class=\"course-change\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" "
                   "stroke=\"#ff7f0e\" "
                   "stroke-dasharray=\"4 3\"/>",
                   x, top, x, bottom);
            if (labelRows[i] < 0) {
                svg += '\n';
                continue;
            }
            Append(svg,
                   "<text class=\"course-change-label\" x=\"%.1f\" y=\"%.1f\" font-size=\"%.0f\" "
                   "fill=\"#ff7f0e\">level %.0f</text>\n",
                   x + 3, top + 12 + kLabelRowHeight * labelRows[i], kLabelFont, double(c.level));
        }
        svg += std::string("<polyline id=\"") + panel.id + "\" fill=\"none\" stroke=\"" + panel.colour +
               "\" stroke-width=\"1.5\" points=\"";
        double previous = NAN;
        for (const EconomySample& s : samples) {
            const double v = panel.value(s);
            if (!std::isfinite(v) || !std::isfinite(s.minutes))
                continue;
            // A step series first goes along at the old value to the new time, then straight up or
            // down. `previous` starts as NAN, so the first point has no such corner.
            if (panel.steps && std::isfinite(previous) && previous != v)
                Append(svg, "%.1f,%.1f ", xOf(s.minutes), yOf(previous));
            Append(svg, "%.1f,%.1f ", xOf(s.minutes), yOf(v));
            previous = v;
        }
        // Drops the blank after the last point. Without any points the last character is the
        // opening quote of the attribute, which has to stay.
        if (svg.back() == ' ')
            svg.pop_back();
        svg += "\"/>\n</g>\n";
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace content
