#include "support/screen/WindowJudge.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/ui/WindowFrame.h"

namespace qk::test {

namespace {

// What the X server shows of `w`: the outermost window around it, the
// frame the window manager put there (Qt's own idea of the frame lags behind
// on a loaded machine, and is at times never learnt).
struct Shown {
    bool viewable = false;
    bool framed = false;
    QRect frame;
};

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

Shown ShownOnScreen(QWidget* w) {
    Shown shown;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !w->windowHandle()) return shown;
    xcb_connection_t* c = x11->connection();
    const auto client = xcb_window_t(w->winId());
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, client), nullptr), &std::free);
    if (!attributes) return shown;
    shown.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    xcb_window_t outer = client;
    for (;;) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, outer), nullptr), &std::free);
        if (!tree) return shown;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) break;
        outer = tree->parent;
    }
    shown.framed = outer != client;
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, outer), nullptr), &std::free);
    if (!g) return shown;
    const int border = g->border_width;
    shown.frame = QRect(g->x, g->y, g->width + 2 * border, g->height + 2 * border);
    return shown;
}

// Where the X server shows the window itself, within its frame.
std::optional<QRect> ClientOnScreen(QWidget* w) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !w->windowHandle()) return std::nullopt;
    xcb_connection_t* c = x11->connection();
    const auto client = xcb_window_t(w->winId());
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr), &std::free);
    if (!g) return std::nullopt;
    Reply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, client, g->root, 0, 0), nullptr), &std::free);
    if (!at) return std::nullopt;
    return QRect(at->dst_x, at->dst_y, g->width, g->height);
}

// The manager has done what the program last asked of it, and the program
// has heard of it: the window has the size the program thinks, its frame
// around it, a size its layout accepts and has laid out. (Where Qt thinks the
// window stands is not asked: it keeps a frame the manager took away.)
bool Settled(QWidget* w) {
    const Shown s = ShownOnScreen(w);
    if (!s.viewable || !s.framed) return false;
    const std::optional<QRect> client = ClientOnScreen(w);
    if (!client || client->size() != w->size()) return false;
    if (const auto frame = ui::DeclaredFrame(*w); frame && s.frame != client->marginsAdded(*frame)) return false;
    if (w->width() < w->minimumWidth() || w->height() < w->minimumHeight()) return false;
    const QLayout* layout = w->layout();
    return !layout || !layout->isEnabled() || layout->geometry() == w->contentsRect();
}

bool InScrollArea(QWidget* child, QWidget* w) {
    for (QWidget* p = child->parentWidget(); p && p != w; p = p->parentWidget())
        if (qobject_cast<QScrollArea*>(p) || qobject_cast<QAbstractItemView*>(p)) return true;
    return false;
}

bool OnHiddenPage(QWidget* child, QWidget* w) {
    for (QWidget* p = child->parentWidget(); p && p != w; p = p->parentWidget())
        if (!p->isVisible()) return true;
    return false;
}

}  // namespace

QRect FrameOf(QWidget* w) {
    EXPECT_TRUE(QTest::qWaitFor(
        [w] {
            const Shown s = ShownOnScreen(w);
            return s.viewable && s.framed;
        },
        60000))
        << "the window manager never framed the window";
    // the program moves a window the manager placed off the screen (and the
    // manager maximises a frameless one): judged once that is done, the wait a
    // guard against a slow manager on a loaded machine, not a bound on it
    (void)QTest::qWaitFor([w] { return kLaptop.contains(ShownOnScreen(w).frame); }, 60000);
    return ShownOnScreen(w).frame;
}

void Settle(QWidget* w) {
    // settled at two looks in a row, the events between them handled
    QRect last;
    const bool settled = QTest::qWaitFor(
        [&] {
            if (!Settled(w)) {
                last = QRect();
                return false;
            }
            const QRect now = ClientOnScreen(w).value_or(QRect());
            const bool same = now == last;
            last = now;
            return same;
        },
        60000);
    EXPECT_TRUE(settled) << w->metaObject()->className() << " never settled on the screen";
}

void ExpectInside(QWidget* w, const std::string& what) {
    ASSERT_NE(w, nullptr) << what;
    Settle(w);
    const QRect frame = FrameOf(w);
    EXPECT_TRUE(kLaptop.contains(frame)) << what << ": window with its frame at " << frame.x() << "," << frame.y()
                                         << " size " << frame.width() << "x" << frame.height() << ", at least "
                                         << w->minimumSizeHint().width() << "x" << w->minimumSizeHint().height();
    const QRect inside(QPoint(0, 0), w->size());
    for (auto* c : w->findChildren<QWidget*>()) {
        if (!c->isVisible() || c->isWindow() || InScrollArea(c, w) || OnHiddenPage(c, w)) continue;
        const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
        auto* b = qobject_cast<QAbstractButton*>(c);
        EXPECT_TRUE(inside.contains(r)) << what << ": " << c->metaObject()->className() << " \""
                                        << c->objectName().toStdString() << "\""
                                        << (b ? " (" + b->text().toStdString() + ")" : std::string()) << " at "
                                        << r.x() << "," << r.y() << " size " << r.width() << "x" << r.height();
    }
}

namespace {

// The till's grid shows all its columns: the operator never scrolls it
// sideways. (The registration lists scroll only up and down, as designed.)
void ExpectColumnsShown(QWidget* w, const std::string& what) {
    for (auto* grid : w->findChildren<QTableView*>()) {
        if (!grid->isVisible() || grid->objectName() != "DBGridITENS") continue;
        const QHeaderView* h = grid->horizontalHeader();
        int width = 0;
        for (int i = 0; i < h->count(); ++i)
            if (!h->isSectionHidden(i)) width += h->sectionSize(i);
        EXPECT_LE(width, grid->viewport()->width())
            << what << ": the columns of " << grid->objectName().toStdString() << " do not fit the grid";
    }
}

}  // namespace

void ExpectWindowFits(QWidget* w, const std::string& what) {
    ExpectInside(w, what);
    ExpectColumnsShown(w, what);
    for (auto* tabs : w->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i) || !tabs->isVisible()) continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            ExpectInside(w, what + " / " + tabs->tabText(i).toStdString());
        }
}

}  // namespace qk::test

namespace qk::test {

namespace {

// A tab widget on `scope`'s own level, not one inside another's page.
bool OnLevelOf(QTabWidget* tabs, QWidget* scope) {
    for (QWidget* p = tabs->parentWidget(); p && p != scope; p = p->parentWidget())
        if (qobject_cast<QTabWidget*>(p)) return false;
    return true;
}

void VisitPages(QWidget* scope, QWidget* w, const std::string& what,
                const std::function<void(const std::string&)>& judge) {
    for (auto* tabs : scope->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible() || !OnLevelOf(tabs, scope)) continue;
        // the page in front was judged with what holds it
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i)) continue;
            const std::string page = what + " / " + tabs->tabText(i).toStdString();
            if (i != shown) {
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                Settle(w);
                judge(page);
            }
            VisitPages(tabs->widget(i), w, page, judge);
        }
    }
}

}  // namespace

void ForEachPage(QWidget* w, const std::string& what, const std::function<void(const std::string&)>& judge) {
    Settle(w);
    judge(what);
    VisitPages(w, w, what, judge);
}

namespace {

// The style options Qt's widgets paint with, read through their own
// (protected) makers.
template <class Widget, class Option>
Option OptionOf(const Widget* widget) {
    struct Open : Widget {
        using Widget::initStyleOption;
    };
    Option o;
    (widget->*(&Open::initStyleOption))(&o);
    return o;
}

std::string NameOf(const QWidget* c) {
    return std::string(c->metaObject()->className()) + " \"" + c->objectName().toStdString() + "\"";
}

bool InItemView(const QWidget* c, const QWidget* w) {
    for (const QWidget* p = c->parentWidget(); p && p != w; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
    return false;
}

int Ceil(qreal v) { return int(std::ceil(v - 0.01)); }

// The room a label gives its text: within its frame, margin and indent, as
// the label lays its text out.
QRect LabelRoom(const QLabel* l) {
    const int margin = l->margin();
    QRect room = l->contentsRect().adjusted(margin, margin, -margin, -margin);
    int indent = l->indent();
    if (indent < 0 && l->frameWidth() > 0) indent = l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    if (indent <= 0) return room;
    const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    if (a & Qt::AlignLeft) room.setLeft(room.left() + indent);
    if (a & Qt::AlignRight) room.setRight(room.right() - indent);
    if (a & Qt::AlignTop) room.setTop(room.top() + indent);
    if (a & Qt::AlignBottom) room.setBottom(room.bottom() - indent);
    return room;
}

// The size a label's text takes laid out in `width` (only a word-wrapped
// label breaks its lines there).
QSize LabelText(const QLabel* l, int width) {
    const QString text = l->text();
    const bool rich = l->textFormat() == Qt::RichText || l->textFormat() == Qt::MarkdownText ||
                      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setDocumentMargin(0);
        if (l->textFormat() == Qt::MarkdownText)
            doc.setMarkdown(text);
        else
            doc.setHtml(text);
        if (l->wordWrap()) doc.setTextWidth(width);
        return {Ceil(doc.idealWidth()), Ceil(doc.size().height())};
    }
    const int flags = Qt::TextExpandTabs | (l->buddy() ? Qt::TextShowMnemonic : 0);
    const QFontMetrics fm = l->fontMetrics();
    if (l->wordWrap()) return fm.boundingRect(QRect(0, 0, width, 1 << 20), flags | Qt::TextWordWrap, text).size();
    return fm.size(flags, text);
}

void Measure(const QWidget* c, const QString& text, QRect room, QSize needed, std::vector<CutCaption>& cut) {
    if (needed.width() <= room.width() && needed.height() <= room.height()) return;
    cut.push_back({NameOf(c), text.toStdString(), "narrower than its text", room.size(), needed});
}

void MeasureLabel(const QLabel* l, std::vector<CutCaption>& cut) {
    if (l->text().isEmpty()) return;
    const QRect room = LabelRoom(l);
    Measure(l, l->text(), room, LabelText(l, room.width()), cut);
}

// What a tool button's text and icon take, laid out as its style says.
QSize ToolButtonNeeds(const QToolButton* b, QSize text) {
    Qt::ToolButtonStyle style = b->toolButtonStyle();
    if (style == Qt::ToolButtonFollowStyle)
        style = Qt::ToolButtonStyle(b->style()->styleHint(QStyle::SH_ToolButtonStyle, nullptr, b));
    const QSize icon = b->icon().isNull() ? QSize() : b->iconSize();
    if (style == Qt::ToolButtonTextOnly || icon.isEmpty()) return text;
    if (style == Qt::ToolButtonTextUnderIcon)
        return {std::max(icon.width(), text.width()), icon.height() + 4 + text.height()};
    return {icon.width() + 4 + text.width(), std::max(icon.height(), text.height())};
}

// A button's text (and icon) against the room its style paints them in.
void MeasureButton(const QAbstractButton* b, std::vector<CutCaption>& cut) {
    if (b->text().isEmpty()) return;
    const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
    QSize needed = text;
    if (!b->icon().isNull()) {
        needed.rwidth() += b->iconSize().width() + 4;
        needed.setHeight(std::max(needed.height(), b->iconSize().height()));
    }
    QRect room;
    if (auto* push = qobject_cast<const QPushButton*>(b)) {
        const auto o = OptionOf<QPushButton, QStyleOptionButton>(push);
        room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
        if (push->menu()) needed.rwidth() += b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &o, b);
    } else if (auto* check = qobject_cast<const QCheckBox*>(b)) {
        const auto o = OptionOf<QCheckBox, QStyleOptionButton>(check);
        room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, b);
    } else if (auto* radio = qobject_cast<const QRadioButton*>(b)) {
        const auto o = OptionOf<QRadioButton, QStyleOptionButton>(radio);
        room = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, b);
    } else if (auto* tool = qobject_cast<const QToolButton*>(b)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
        // a tool button's text has all of the button but its frame
        const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        room = b->rect().adjusted(frame, frame, -frame, -frame);
        needed = ToolButtonNeeds(tool, text);
    } else {
        return;
    }
    Measure(b, b->text(), room, needed, cut);
}

// A group box's title against the part of the box its style puts it in.
void MeasureGroupBox(const QGroupBox* g, std::vector<CutCaption>& cut) {
    if (g->title().isEmpty()) return;
    const auto o = OptionOf<QGroupBox, QStyleOptionGroupBox>(g);
    const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
    Measure(g, g->title(), label.intersected(g->rect()), label.size(), cut);
}

// Each tab's text against its tab's text room, and the tab whole in the bar.
void MeasureTabs(const QTabBar* bar, std::vector<CutCaption>& cut) {
    QRegion shown(bar->rect());
    for (auto* arrow : bar->findChildren<QToolButton*>())
        if (arrow->isVisible()) shown -= arrow->geometry();
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i)) continue;
        const auto o = [&] {
            struct Open : QTabBar {
                using QTabBar::initStyleOption;
            };
            QStyleOptionTab tab;
            (bar->*(&Open::initStyleOption))(&tab, i);
            return tab;
        }();
        const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &o, bar);
        Measure(bar, bar->tabText(i), room, bar->fontMetrics().size(Qt::TextShowMnemonic, bar->tabText(i)), cut);
        if (!QRegion(bar->tabRect(i)).subtracted(shown).isEmpty())
            cut.push_back({NameOf(bar), bar->tabText(i).toStdString(), "tab partly outside its bar",
                           shown.intersected(bar->tabRect(i)).boundingRect().size(), bar->tabRect(i).size()});
    }
}

QString TextOf(const QWidget* c) {
    if (auto* l = qobject_cast<const QLabel*>(c)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(c)) return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(c)) return g->title();
    return {};
}

bool ShowsChildren(const QWidget* c) {
    for (const QObject* o : c->children())
        if (auto* child = qobject_cast<const QWidget*>(o); child && child->isVisible() && !child->isWindow())
            return true;
    return false;
}

// A plain panel shows nothing of its own but its background.
bool Plain(const QWidget* c) {
    return c->metaObject() == &QWidget::staticMetaObject || c->metaObject() == &QFrame::staticMetaObject;
}

// The sibling of `c` or of what holds it, within `w`, painted over the part
// of it that shows (a scroll area shows only its view of what it holds).
// Only what shows no controls of its own is judged: a panel a note floats
// over shows what it holds around the note.
const QWidget* PaintedOver(const QWidget* c, const QWidget* w, QRect& covered) {
    if (Plain(c) || ShowsChildren(c) || qobject_cast<const QTabBar*>(c->parentWidget())) return nullptr;
    QRect shown(c->mapTo(w, QPoint(0, 0)), c->size());
    for (const QWidget* a = c; a != w && a->parentWidget(); a = a->parentWidget()) {
        const QWidget* parent = a->parentWidget();
        shown &= QRect(parent->mapTo(w, QPoint(0, 0)), parent->size());
        if (shown.isEmpty()) return nullptr;
        if (qobject_cast<const QAbstractScrollArea*>(parent)) continue;
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(a) + 1; i < siblings.size(); ++i) {
            auto* over = qobject_cast<const QWidget*>(siblings[i]);
            if (!over || !over->isVisible() || over->isWindow()) continue;
            covered = shown & QRect(over->mapTo(w, QPoint(0, 0)), over->size());
            if (!covered.isEmpty()) return over;
        }
    }
    return nullptr;
}

// Inside what holds it (a scroll area's page may be larger than its view: it
// scrolls), under no sibling painted over it, and a button on the screen.
void Place(QWidget* c, QWidget* w, QPoint origin, std::vector<CutCaption>& cut) {
    QWidget* parent = c->parentWidget();
    const auto* area = qobject_cast<QAbstractScrollArea*>(parent->parentWidget());
    if (!(area && area->viewport() == parent) && !parent->rect().contains(c->geometry()))
        cut.push_back({NameOf(c), TextOf(c).toStdString(), "partly outside " + NameOf(parent),
                       c->geometry().intersected(parent->rect()).size(), c->size()});
    QRect covered;
    if (const QWidget* over = PaintedOver(c, w, covered))
        cut.push_back({NameOf(c), TextOf(c).toStdString(), "under " + NameOf(over),
                       covered.size(), c->size()});
    const QRect screen(origin + c->mapTo(w, QPoint(0, 0)), c->size());
    if (qobject_cast<QAbstractButton*>(c) && !InScrollArea(c, w) && !kLaptop.contains(screen))
        cut.push_back({NameOf(c), TextOf(c).toStdString(), "off the screen", screen.intersected(kLaptop).size(),
                       c->size()});
}

}  // namespace

std::vector<CutCaption> CutCaptions(QWidget* w) {
    std::vector<CutCaption> cut;
    // where the X server shows the window: Qt's idea of it may keep a frame it lost
    const QPoint origin = ClientOnScreen(w).value_or(QRect()).topLeft();
    for (auto* c : w->findChildren<QWidget*>()) {
        if (!c->isVisible() || c->isWindow() || InItemView(c, w) || OnHiddenPage(c, w)) continue;
        if (auto* l = qobject_cast<QLabel*>(c)) MeasureLabel(l, cut);
        if (auto* b = qobject_cast<QAbstractButton*>(c)) MeasureButton(b, cut);
        if (auto* g = qobject_cast<QGroupBox*>(c)) MeasureGroupBox(g, cut);
        if (auto* bar = qobject_cast<QTabBar*>(c)) MeasureTabs(bar, cut);
        Place(c, w, origin, cut);
    }
    return cut;
}

void ExpectCaptionsWhole(QWidget* w, const std::string& what) {
    ASSERT_NE(w, nullptr) << what;
    ForEachPage(w, what, [w](const std::string& page) {
        const std::vector<CutCaption> cut = CutCaptions(w);
        for (const CutCaption& c : cut)
            ADD_FAILURE() << page << ": " << c.widget << " \"" << c.text << "\" " << c.fault << ": room "
                          << c.room.width() << "x" << c.room.height() << ", needs " << c.needed.width() << "x"
                          << c.needed.height();
        const char* shots = std::getenv("QK_SHOTS");
        if (cut.empty() || !shots) return;
        QString name = QString::fromStdString(page);
        name.replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString(shots) + "/" + name + ".png");
    });
}

}  // namespace qk::test
