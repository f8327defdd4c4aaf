#include "support/screen/WindowJudge.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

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

void ExpectInside(QWidget* w, const std::string& what) {
    ASSERT_NE(w, nullptr) << what;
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
