/*
 * Draws a run's economy into an in-memory picture and encodes it as PNG. DrawBalancePlot scans the
 * days for their lowest and highest values, lets NiceTicks turn those into axis ranges, and hands
 * them to two Panels that map values to pixel rows. One Plot holds the canvas and the
 * day-to-column mapping, which both panels share, so a day sits at the same x in each. The order
 * of drawing matters, because later strokes cover earlier ones: frames and grid first, then the
 * curves, then the completion marker.
 */
#include "balance_plot.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "balance_canvas.h"

namespace kavo::sim {

namespace {

constexpr int kWidth = 1200, kHeight = 700;
// The left margin has to hold the axis name, whose baseline runs at x 22, and the value labels,
// which end 9 pixels before kLeft, at 87.
constexpr float kLeft = 96, kRight = kWidth - 40;

constexpr Rgb kBackground{255, 255, 255};
constexpr Rgb kInk{40, 42, 48};
constexpr Rgb kMuted{110, 114, 122};
constexpr Rgb kGrid{228, 230, 234};
constexpr Rgb kAxis{150, 154, 162};
constexpr Rgb kCoins{214, 150, 0};
constexpr Rgb kPacks{142, 68, 173};
constexpr Rgb kLevel{36, 113, 200};
constexpr Rgb kSets{30, 150, 80};
constexpr Rgb kSetsTotal{120, 190, 145};
constexpr Rgb kMarker{208, 52, 44};

// 12345 -> "12,345"
std::string Grouped(long long value) {
  const bool negative = value < 0;
  // The sign is flipped in unsigned arithmetic, because negating the lowest long long directly
  // would overflow.
  const auto magnitude = static_cast<unsigned long long>(value);
  std::string digits = std::to_string(negative ? 0ULL - magnitude : magnitude);
  // Commas go in from the right, so an insertion does not shift the positions still to come:
  // 1234567 gets one at 4, then one at 1. With three digits or fewer, i starts at 0 or below and
  // nothing is inserted.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
    digits.insert(static_cast<size_t>(i), ",");
  return negative ? "-" + digits : digits;
}

// A band of the picture between two pixel rows with its own value axis. Rows grow downwards, so Y
// subtracts from the bottom: with rows 120 to 360 and ticks from 0 to 100, the value 25 lands at
// 360 - 0.25 * 240 = 300. A range without height is divided by 1 instead of 0.
struct Panel {
  float top = 0, bottom = 0;
  AxisTicks y;
  float Y(double value) const {
    const double span = y.high - y.low;
    return bottom - static_cast<float>((value - y.low) / (span > 0 ? span : 1)) * (bottom - top);
  }
};

// One curve. Reading the value through a function lets the range scan and Draw treat every column
// alike, whatever its integer type.
struct Series {
  const char* name;
  Rgb colour;
  std::function<double(const SimDay&)> value;
};

// Keeps its own sorted copy of the days but only a reference to the options, which therefore have
// to outlive it.
class Plot {
 public:
  // Needs at least one day, as the first row is read unchecked; DrawBalancePlot turns an empty run
  // away before it gets here.
  Plot(const std::vector<SimDay>& days, const ReportOptions& options)
      : days_(days), options_(options), canvas_(kWidth, kHeight, kBackground) {
    // Lines join the days in their order, whatever order the rows came in.
    std::stable_sort(days_.begin(), days_.end(),
                     [](const SimDay& a, const SimDay& b) { return a.day < b.day; });
    int first = days.front().day, last = days.front().day;
    for (const SimDay& d : days) {
      first = std::min(first, d.day);
      last = std::max(last, d.day);
    }
    // A run that stopped early still gets an axis for all the days asked for: starting at day 1
    // with 30 asked, it ends at 1 + 30 - 1 = 30.
    if (options.days > 0)
      last = std::max(last, first + options.days - 1);
    dayLow_ = first;
    // A single day still spans one, because X divides by the difference.
    dayHigh_ = std::max(last, first + 1);
    // Only the step of these ticks is used. Days 1 to 30 span 29, which gives a step of 5;
    // DayTicks decides where the ticks go.
    xTicks_ = NiceTicks(0, dayHigh_ - dayLow_, 10, true);
  }

  Canvas& canvas() { return canvas_; }

  float X(double day) const {
    return kLeft + static_cast<float>((day - dayLow_) / (dayHigh_ - dayLow_)) * (kRight - kLeft);
  }

  void Title() {
    const int asked = options_.days > 0 ? options_.days : static_cast<int>(days_.size());
    const std::string title = "Economy over " + std::to_string(asked) +
                              (asked == 1 ? " day" : " days") + " at " +
                              std::to_string(options_.minutesPerDay) +
                              (options_.minutesPerDay == 1 ? " minute" : " minutes") + " a day";
    canvas_.Text(kWidth / 2.0f, 36, title, 24, kInk, true, TextAlign::Center);
    std::string subtitle = CollectionCompleteText(days_, options_);
    // Without a completion the text is a fragment such as "not within 30 days" and needs a
    // subject; otherwise it is a full phrase and only its first letter is raised.
    if (!CollectionCompleteDay(days_))
      subtitle = "Collection " + subtitle;
    else
      subtitle[0] = 'C';
    canvas_.Text(kWidth / 2.0f, 62, subtitle, 16, CollectionCompleteDay(days_) ? kMarker : kMuted,
                 false, TextAlign::Center);
  }

  void Legend(const std::vector<Series>& series) {
    struct Entry {
      std::string name;
      Rgb colour;
      bool dashed, vertical;
    };
    std::vector<Entry> entries;
    for (const Series& s : series)
      entries.push_back({s.name, s.colour, false, false});
    entries.push_back({"sets in the collection", kSetsTotal, true, false});
    if (CollectionCompleteDay(days_))
      entries.push_back({"collection complete", kMarker, false, true});
    const float size = 14, swatch = 26, pad = 8, spacing = 28;
    // The entries are measured before anything is drawn so that the row can be centred. The gap
    // counted after the last one is taken off again.
    float total = 0;
    for (const Entry& e : entries)
      total += swatch + pad + canvas_.TextWidth(e.name, size, false) + spacing;
    total -= spacing;
    float x = (kLeft + kRight) / 2.0f - total / 2.0f;
    const float y = 92;
    for (const Entry& e : entries) {
      if (e.vertical)
        canvas_.Line(x + swatch / 2, y - 11, x + swatch / 2, y + 5, 2, e.colour);
      else if (e.dashed)
        canvas_.DashedLine(x, y - 4, x + swatch, y - 4, 2, e.colour, 6, 4);
      else
        canvas_.Line(x, y - 4, x + swatch, y - 4, 3, e.colour);
      x += swatch + pad;
      canvas_.Text(x, y + 1, e.name, size, kInk, false);
      x += canvas_.TextWidth(e.name, size, false) + spacing;
    }
  }

  void Frame(const Panel& panel, const std::string& axisName, bool dayLabels) {
    // Adding the step repeatedly can end a hair above the top value; the small allowance keeps the
    // last grid line from being lost.
    for (double v = panel.y.low; v <= panel.y.high + panel.y.step * 1e-6; v += panel.y.step) {
      const float y = panel.Y(v);
      canvas_.Line(kLeft, y, kRight, y, 1, kGrid);
      canvas_.Line(kLeft - 5, y, kLeft, y, 1, kAxis);
      canvas_.Text(kLeft - 9, y + 5, Grouped(std::llround(v)), 13, kMuted, false, TextAlign::Right);
    }
    for (const double day : DayTicks()) {
      const float x = X(day);
      canvas_.Line(x, panel.top, x, panel.bottom, 1, kGrid);
      canvas_.Line(x, panel.bottom, x, panel.bottom + 5, 1, kAxis);
      if (dayLabels)
        canvas_.Text(x, panel.bottom + 21, Grouped(std::llround(day)), 13, kMuted, false,
                     TextAlign::Center);
    }
    canvas_.Line(kLeft, panel.top, kLeft, panel.bottom, 1, kAxis);
    canvas_.Line(kLeft, panel.bottom, kRight, panel.bottom, 1, kAxis);
    canvas_.TextUp(22, (panel.top + panel.bottom) / 2, axisName, 15, kInk, false);
  }

  // The first day, then every round day after it (10, 20, ...) not too close to it.
  std::vector<double> DayTicks() const {
    std::vector<double> ticks = {dayLow_};
    const double step = xTicks_.step;
    // Starts at the first multiple of the step on or after the first day. With first day 8 and
    // step 5, 10 is dropped because its distance of 2 is below 2.5, so the ticks are 8, 15, 20 and
    // on.
    for (double day = std::ceil(dayLow_ / step) * step; day <= dayHigh_ + 1e-6; day += step)
      if (day - dayLow_ >= step * 0.5)
        ticks.push_back(day);
    return ticks;
  }

  void Draw(const Panel& panel, const Series& s, bool dashed = false) {
    const float width = dashed ? 2.0f : 2.5f;
    // Joins neighbouring days, so a run of one day has no segment here and relies on the dot
    // below.
    for (size_t i = 1; i < days_.size(); ++i) {
      const float x0 = X(days_[i - 1].day), y0 = panel.Y(s.value(days_[i - 1]));
      const float x1 = X(days_[i].day), y1 = panel.Y(s.value(days_[i]));
      if (dashed)
        canvas_.DashedLine(x0, y0, x1, y1, width, s.colour, 6, 4);
      else
        canvas_.Line(x0, y0, x1, y1, width, s.colour);
    }
    if (dashed)
      return;
    // Dots on the days themselves while there is room for them.
    const bool dots = days_.size() == 1 || (kRight - kLeft) / static_cast<float>(days_.size()) >= 8;
    // The plot is 1064 pixels wide, so dots appear for up to 133 days.
    if (dots)
      for (const SimDay& d : days_) {
        const float x = X(d.day), y = panel.Y(s.value(d));
        canvas_.Line(x, y, x, y, 6, s.colour);
      }
  }

  void Marker(const Panel& top, const Panel& bottom) {
    const std::optional<int> day = CollectionCompleteDay(days_);
    if (!day)
      return;
    const float x = X(*day);
    canvas_.Line(x, top.top, x, bottom.bottom, 2, kMarker);
    const std::string label = "complete: day " + std::to_string(*day);
    const float width = canvas_.TextWidth(label, 14, true);
    // The label moves to the left of the line when it would run past the plot's right edge.
    const bool left = x + 8 + width > kRight;
    // Blanks the grid and curves behind the label, so it has to be painted before the text.
    canvas_.FillRect(left ? x - 10 - width : x + 4, top.top + 4, left ? x - 4 : x + 10 + width,
                     top.top + 24, kBackground);
    canvas_.Text(left ? x - 7 : x + 7, top.top + 19, label, 14, kMarker, true,
                 left ? TextAlign::Right : TextAlign::Left);
  }

 private:
  std::vector<SimDay> days_;
  const ReportOptions& options_;
  Canvas canvas_;
  double dayLow_ = 0, dayHigh_ = 1;
  AxisTicks xTicks_;
};

}  // namespace

// Divides the range by the wanted count and takes the smallest step of 1, 2, 5 or 10 times a power
// of ten that is not below the result. For 0 to 1040 and a count of 5 that is 208, so the step is
// 500 and the axis ends at 1500.
AxisTicks NiceTicks(double minimum, double maximum, int count, bool integers) {
  AxisTicks t;
  if (!std::isfinite(minimum) || !std::isfinite(maximum))
    return t;
  const double low = std::min(0.0, minimum);
  double high = std::max(maximum, low);
  // All values are zero: the range gets a height of 1, since the logarithm below needs a positive
  // number.
  if (high - low <= 0)
    high = low + 1;
  const double raw = (high - low) / std::max(count, 1);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  // Stands if rounding in the logarithm leaves even ten times the power just below the raw step.
  double step = power * 10;
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (power * m >= raw) {
      step = power * m;
      break;
    }
  // A step of 0.2 would round to 0 and stop the axis from advancing, hence the lower bound of 1.
  if (integers)
    step = std::max(1.0, std::round(step));
  t.step = step;
  // Both ends are rounded outwards to a multiple of the step, so the data stays inside the axis
  // and zero falls on a tick.
  t.low = std::floor(low / step) * step;
  t.high = std::ceil(high / step) * step;
  return t;
}

bool DrawBalancePlot(const std::vector<SimDay>& days, const ReportOptions& options,
                     std::vector<std::uint8_t>& png, std::string& error) {
  if (days.empty()) {
    error = "There are no simulated days to plot";
    return false;
  }
  Plot plot(days, options);
  // Asked before drawing, because the canvas skips text silently without fonts and the picture
  // would come out unlabelled.
  if (!plot.canvas().HasFonts()) {
    error = "The plot needs the interface's fonts, and none could be read";
    return false;
  }
  const Series coins{"coins", kCoins, [](const SimDay& d) { return static_cast<double>(d.coins); }};
  const std::vector<Series> counts = {
      {"packs", kPacks, [](const SimDay& d) { return static_cast<double>(d.packs); }},
      {"level", kLevel, [](const SimDay& d) { return static_cast<double>(d.level); }},
      {"sets complete", kSets, [](const SimDay& d) { return static_cast<double>(d.setsComplete); }},
  };
  // Kept apart from the counts because it is drawn dashed and Legend adds its entry itself.
  const Series total{"sets in the collection", kSetsTotal,
                     [](const SimDay& d) { return static_cast<double>(d.setsTotal); }};

  double coinsLow = 0, coinsHigh = 0, countsLow = 0, countsHigh = 0;
  for (const SimDay& d : days) {
    coinsLow = std::min(coinsLow, coins.value(d));
    coinsHigh = std::max(coinsHigh, coins.value(d));
    for (const Series& s : counts) {
      countsLow = std::min(countsLow, s.value(d));
      countsHigh = std::max(countsHigh, s.value(d));
    }
    countsHigh = std::max(countsHigh, total.value(d));
  }
  // A little room above the highest value, so that no line runs along a panel's top edge.
  const Panel top{120, 360, NiceTicks(coinsLow, coinsHigh * 1.04, 5, true)};
  // The counts share one scale. Without the extra 4 percent, a highest value of 1000 would give a
  // step of 200 and an axis ending at exactly 1000.
  const Panel bottom{392, 632, NiceTicks(countsLow, countsHigh * 1.04, 5, true)};

  std::vector<Series> legend = {coins};
  legend.insert(legend.end(), counts.begin(), counts.end());
  plot.Title();
  plot.Legend(legend);
  plot.Frame(top, "coins", false);
  plot.Frame(bottom, "packs, level, sets", true);
  plot.canvas().Text((kLeft + kRight) / 2, 682, "day", 15, kInk, false, TextAlign::Center);
  // The total goes first so that the solid curves stay visible where they meet it, as sets
  // complete does at the end of a full collection.
  plot.Draw(bottom, total, true);
  plot.Draw(top, coins);
  for (const Series& s : counts)
    plot.Draw(bottom, s);
  plot.Marker(top, bottom);
  return plot.canvas().EncodePng(png, error);
}

}  // namespace kavo::sim
