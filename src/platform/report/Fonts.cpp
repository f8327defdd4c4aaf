/*
 * Turns a report font into a Qt font and its metrics, using font files built into the program.
 * ToQFont registers the files first, maps the name to a bundled family and rescales the size for
 * the device. MetricsFor measures such fonts at 96 dots per inch and keeps the result for later
 * calls.
 */
#include "platform/report/Fonts.h"

#include <map>
#include <mutex>
#include <tuple>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>

// Outside any namespace, as Qt's resource initialiser must be.
static void InitFontResources() { Q_INIT_RESOURCE(fonts); }

namespace qk::report {

namespace {

const char* Family(const std::string& name) {
    if (name == "Times New Roman" || name == "Times") return "Liberation Serif";
    if (name == "Courier New" || name == "Courier") return "Liberation Mono";
    if (name == "Lucida Console") return "DejaVu Sans Mono";
    return "Liberation Sans";
}

// A paint device of 96 dots per inch for measuring.
QImage& MeasureDevice() {
    static QImage img = [] {
        QImage i(4, 4, QImage::Format_RGB32);
        i.setDotsPerMeterX(3780);  // 96 dpi
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return img;
}

}  // namespace

bool EnsureFonts() {
    static const bool ok = [] {
        static const char* files[] = {
            ":/qk/fonts/LiberationSans-Regular.ttf", ":/qk/fonts/LiberationSans-Bold.ttf",
            ":/qk/fonts/LiberationSerif-Regular.ttf", ":/qk/fonts/LiberationSerif-Bold.ttf",
            ":/qk/fonts/LiberationMono-Regular.ttf", ":/qk/fonts/LiberationMono-Bold.ttf",
            ":/qk/fonts/DejaVuSansMono.ttf", ":/qk/fonts/DejaVuSansMono-Bold.ttf",
        };
        InitFontResources();
        bool all = true;
        for (const char* f : files)
            if (QFontDatabase::addApplicationFont(QString::fromLatin1(f)) < 0) all = false;
        return all;
    }();
    return ok;
}

QFont ToQFont(const Font& font, double deviceDpi) {
    EnsureFonts();
    QFont f(QString::fromLatin1(Family(font.Name)));
    // Qt turns points into pixels with the device's resolution and the painter is scaled as well,
    // so the scale is divided out here: 10 points at 1200 dpi become 0.8, which the painter's
    // factor of 12.5 brings back to 10.
    f.setPointSizeF(font.Size * kDpi / deviceDpi);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    // Without kerning and hinting the advances grow in step with the size, so widths measured at
    // 96 dpi hold on finer devices.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

const QFontMetricsF& MetricsFor(const Font& font) {
    using Key = std::tuple<std::string, double, bool, bool>;
    static std::mutex m;
    static std::map<Key, QFontMetricsF> cache;
    std::lock_guard lock(m);
    Key k{font.Name, font.Size, font.Bold, font.Italic};
    auto it = cache.find(k);
    // Map nodes do not move when others are added, so the returned reference stays valid after the
    // lock is released.
    if (it == cache.end()) it = cache.emplace(k, QFontMetricsF(ToQFont(font), &MeasureDevice())).first;
    return it->second;
}

}  // namespace qk::report
