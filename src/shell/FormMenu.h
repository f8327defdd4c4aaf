#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/MenuAction.h"
#include "platform/text/DateTime.h"
#include "platform/ui/Form.h"

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace qk::shell {

// A small framed notice over the main window: an icon, a title and a text.
class TPopupNotifier {
public:
    TPopupNotifier(QWidget* parent, const char* name);
    int Icon = -1;  // of the window images
    std::string Title;
    std::string Text;
    void ShowAtPos(int x, int y);
    void Hide();
    bool Visible() const;
    QFrame* Frame;

private:
    QLabel* icon_;
    QLabel* title_;
    QLabel* text_;
};

// The main window: every action of the system on the function-key pages,
// in the pop-up menus of some tool buttons and in the tree of enabled
// actions with its search box; the start-of-day tasks run on its first show.
class TFormMenu : public ui::Form {
public:
    explicit TFormMenu(MenuDefinition definition);
    ~TFormMenu() override;

    QTabWidget* PageControlMENU;
    std::vector<QToolBar*> ToolBars;  // ToolBar2 .. ToolBar10, one per page
    QWidget* PanelMENU1;
    QWidget* PanelMENU2;
    QToolButton* BTNABREFECHAMENU;
    QLineEdit* EditPESQMENU;
    QToolButton* BTNENCONTRAMENUACIMA;
    QToolButton* BTNENCONTRAMENUABAIXO;
    QTreeWidget* TreeViewMenu;
    QStatusBar* StatusBar1;
    QLabel* StatusPanels[3];
    QToolButton* ToolButtonMDFe1;
    QAction* ToolButtonMDFe2;  // its divider
    // Never attached to the window: no menu bar is shown.
    QMenuBar* MainMenu1;
    TPopupNotifier PopupNotifier1;
    TPopupNotifier PopupNotifier2;

    // The actions in list order.
    const std::vector<QAction*>& ActionList1() const { return actions_; }
    QAction* FindAction(const std::string& name) const;
    QMenu* PopupMenu(const std::string& name) const;

    // Runs an action as its tool button, menu item or tree node does; what it
    // raises goes to the exception handler.
    void ExecuteAction(const std::string& name);

    void BuildActionTree();
    void HideActionTree();
    void ShowActionTree();
    // The width the tree's longest entry needs, with its indentation and icon.
    int LongestTreeEntry() const;
    void BuildSeriesMenus();
    void BuildManifestSeriesMenus();
    void OfferMonthlyXmlMail();
    void OfferIbptTable(const std::string& uf);
    void RollOverStockBalances();
    void ShowEnvironmentNotice();
    void ShowOpenRemittanceNotice();

    void TreeViewMenuClick();
    void EditPESQMENUChange();
    void EditPESQMENUKeyDown(int& key);
    void BTNENCONTRAMENUACIMAClick();
    void BTNENCONTRAMENUABAIXOClick();
    void BTNABREFECHAMENUClick();

    // The start-of-day sequence of the first show.
    void StartOfDay();

    // Files dropped on the window, as the definition says; what it raises
    // goes to the exception handler.
    void ApplicationProperties1DropFiles(const std::vector<std::string>& files);

    // Every node of the tree in absolute order (top nodes and children).
    std::vector<QTreeWidgetItem*> AllNodes() const;

    // The application was told to end (no connection, wizard cancelled, login
    // refused): closing no longer asks.
    bool Terminated = false;
    void Terminate();
    // The machine shutting down: closes as "Encerrar" does, backup included,
    // without the question.
    void CloseForShutdown();

    // What the start of day and the closing call in other modules; the
    // program entry sets them and tests replace them.
    std::function<bool()> OnRunWizard;  // true: the company user was saved
    std::function<bool()> OnLogin;      // true: the operator got in
    std::function<void()> OnTerminate;  // ends the event loop
    std::function<void()> StartIbptDownload;
    // The month's XML files and reports by mail; null: no month-turn offer.
    std::function<void(int year, int month)> SendMonthlyXml;
    // Rebuilds an item's balance of a month; null: no roll-over.
    std::function<void(int year, int month, int idItem)> RecalculateItemBalance;
    // Makes the accounts and stock of the notes a stopped program left
    // authorised without them, and tells them; null: none.
    std::function<void()> FinishDuePostings;
    std::function<std::string()> GetEnvironmentText;
    // The backup made after the closing question; null: none.
    std::function<void()> AutomaticBackup;
    // Today, for the start-of-day tasks.
    std::function<qk::DateTime()> Today;

protected:
    void FormShow() override;
    void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
    bool CanClose() override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void FindNextNode(bool down);
    void CreateActions();
    void CreatePages();
    void CreatePopupMenus();
    void CreateMainMenu();
    void CreateTreePanel();
    const MenuAction* Definition(const std::string& name) const;
    const SeriesMenuDef* SeriesDefinition(const std::string& menu) const;
    void PopUp(QMenu* menu);
    void RunSeriesAction(const MenuAction& a);
    void AddSeriesItem(const std::string& menu, const std::string& caption, int serieId);
    void AddPlaceholder(const std::string& menu, const std::string& caption);
    void SelectNode(QTreeWidgetItem* node);

    MenuDefinition definition_;
    std::vector<QAction*> actions_;
    std::map<std::string, QMenu*> popups_;
    bool shownOnce_ = false;
};

// The main window of the running program (null when there is none).
extern TFormMenu* FormMenu;

}  // namespace qk::shell
