/*
 * Keeps the controls of a settings dialog in step with one section of an INI file. A table pairs
 * each kind of control with a way to recognise, write and read it, and a control's object name is
 * its key in the file. The constructor builds the frame and opens the file, showing the form loads
 * the controls and then takes a snapshot of their values, and "Gravar" writes them back.
 * Cancelling compares the controls with that snapshot to decide whether to ask. Controls must be
 * in GroupBoxCONFIG and named before the form is shown, or they are not loaded.
 */
#include "app/FormBaseConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVariant>
#include <QSpinBox>
#include <QVBoxLayout>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "platform/text/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MemoText.h"
#include "platform/ui/ProgramImages.h"
#include "platform/ui/QtText.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Tag.h"

namespace qk::app {

namespace {

using qk::ui::Q;

// How each kind of control is kept in the file; the first kind that matches
// wins. Kinds not listed (labels, buttons, panels, group boxes, images,
// progress bars) are not stored.
struct Storage {
    // Compared with the type of the settings row by Binds; it plays no part in choosing the entry
    // for a control.
    SettingType type;
    bool (*matches)(QWidget*);
    // write and read must mirror each other under the same key. Both cast without a null check, so
    // they may only be called on a control that matches accepted.
    void (*write)(QWidget*, qk::IniFile&, const std::string& section, const std::string& key);
    void (*read)(QWidget*, const qk::IniReader&, const std::string& section, const std::string& key);
};

template <class W>
W* As(QWidget* w) {
    return dynamic_cast<W*>(w);
}

// An index outside the items selects nothing: with three items, a stored 3 or -5 gives -1.
void SelectIndex(QComboBox* c, int index) { c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1); }

// Order matters where two entries accept the same class. The password entry must precede the plain
// edit box, or secrets would be written as readable text, and the Tag 1 combo must precede the
// general one, or its text would be replaced by an index.
const Storage kStorage[] = {
    // edit box with a password character: scrambled
    {SettingType::Secret,
     [](QWidget* w) { return As<QLineEdit>(w) && As<QLineEdit>(w)->echoMode() != QLineEdit::Normal; },
     [](QWidget* w, qk::IniFile& ini, const std::string& s, const std::string& k) {
         Funcoes::WriteScrambledIni(ini, s, k, As<QLineEdit>(w)->text().toStdString());
     },
     [](QWidget* w, const qk::IniReader& ini, const std::string& s, const std::string& k) {
         As<QLineEdit>(w)->setText(Q(Funcoes::ReadScrambledIni(ini, s, k, "")));
     }},
    // other edit box: its text
    {SettingType::Text,
     [](QWidget* w) { return As<QLineEdit>(w) != nullptr; },
     [](QWidget* w, qk::IniFile& ini, const std::string& s, const std::string& k) {
         ini.WriteString(s, k, As<QLineEdit>(w)->text().toStdString());
     },
     [](QWidget* w, const qk::IniReader& ini, const std::string& s, const std::string& k) {
         As<QLineEdit>(w)->setText(Q(ini.ReadString(s, k, "")));
     }},
    // combo box with Tag 1: its text, added to the items when it is none of them
    {SettingType::Text,
     [](QWidget* w) { return As<QComboBox>(w) && ui::Tag(w) == 1; },
     [](QWidget* w, qk::IniFile& ini, const std::string& s, const std::string& k) {
         ini.WriteString(s, k, As<QComboBox>(w)->currentText().toStdString());
     },
     [](QWidget* w, const qk::IniReader& ini, const std::string& s, const std::string& k) {
         auto* c = As<QComboBox>(w);
         std::string text = ini.ReadString(s, k, "");
         int index = -1;
         // Stops at the first matching item. With items A and B, a stored "B" gives 1, while a
         // stored "C" leaves -1 and is appended below as index 2, so a value missing from the list
         // survives the next save.
         for (int i = 0; i < c->count() && index < 0; ++i)
             if (qk::SameText(c->itemText(i).toStdString(), text)) index = i;
         if (index < 0 && !text.empty()) {
             c->addItem(Q(text));
             index = c->count() - 1;
         }
         c->setCurrentIndex(index);
         // An editable box holds text of its own besides the index, so with nothing selected that
         // text is emptied too.
         if (c->isEditable() && index < 0) c->setEditText(QString());
     }},
    // other combo box: the chosen item's index
    {SettingType::Integer,
     [](QWidget* w) { return As<QComboBox>(w) != nullptr; },
     [](QWidget* w, qk::IniFile& ini, const std::string& s, const std::string& k) {
         ini.WriteInteger(s, k, As<QComboBox>(w)->currentIndex());
     },
     [](QWidget* w, const qk::IniReader& ini, const std::string& s, const std::string& k) {
         // A missing key reads as -1, which leaves the box with no item chosen.
         SelectIndex(As<QComboBox>(w), ini.ReadInteger(s, k, -1));
     }},
    // radio group: the chosen item's index
    {SettingType::Integer,
     [](QWidget* w) { return As<ui::RadioGroup>(w) != nullptr; },
     [](QWidget* w, qk::IniFile& ini, const std::string& s, const std::string& k) {
         ini.WriteInteger(s, k, As<ui::RadioGroup>(w)->ItemIndex());
     },
     [](QWidget* w, const qk::IniReader& ini, const std::string& s, const std::string& k) {
         As<ui::RadioGroup>(w)->setItemIndex(ini.ReadInteger(s, k, -1));
     }},
    // check box: "1" or "0"
    {SettingType::Bool,
     [](QWidget* w) { return As<QCheckBox>(w) != nullptr; },
     [](QWidget* w, qk::IniFile& ini, const std::string& s, const std::string& k) {
         ini.WriteBool(s, k, As<QCheckBox>(w)->isChecked());
     },
     [](QWidget* w, const qk::IniReader& ini, const std::string& s, const std::string& k) {
         As<QCheckBox>(w)->setChecked(ini.ReadBool(s, k, false));
     }},
    // whole-number spin edit
    {SettingType::Integer,
     [](QWidget* w) { return As<QSpinBox>(w) != nullptr; },
     [](QWidget* w, qk::IniFile& ini, const std::string& s, const std::string& k) {
         ini.WriteInteger(s, k, As<QSpinBox>(w)->value());
     },
     [](QWidget* w, const qk::IniReader& ini, const std::string& s, const std::string& k) {
         // QSpinBox clamps to its own range: with a range of 1 to 99, a missing key reads as 0 and
         // shows 1.
         As<QSpinBox>(w)->setValue(ini.ReadInteger(s, k, 0));
     }},
    // decimal spin edit
    {SettingType::Float,
     [](QWidget* w) { return As<QDoubleSpinBox>(w) != nullptr; },
     [](QWidget* w, qk::IniFile& ini, const std::string& s, const std::string& k) {
         ini.WriteFloat(s, k, As<QDoubleSpinBox>(w)->value());
     },
     [](QWidget* w, const qk::IniReader& ini, const std::string& s, const std::string& k) {
         // The spin box rounds to its number of decimals as well as clamping, so with two decimals
         // a stored 1.237 shows as 1.24.
         As<QDoubleSpinBox>(w)->setValue(ini.ReadFloat(s, k, 0));
     }},
    // memo: one line, "\x" escapes
    {SettingType::Text,
     [](QWidget* w) { return As<QPlainTextEdit>(w) != nullptr; },
     [](QWidget* w, qk::IniFile& ini, const std::string& s, const std::string& k) {
         // An INI value ends at the line break, so a memo's text is escaped here and unescaped on
         // reading.
         ini.WriteString(s, k, Funcoes::EscapeMemoText(ui::MemoText(*As<QPlainTextEdit>(w))));
     },
     [](QWidget* w, const qk::IniReader& ini, const std::string& s, const std::string& k) {
         ui::SetMemoText(*As<QPlainTextEdit>(w), Funcoes::UnescapeMemoText(ini.ReadString(s, k, "")));
     }},
};

// Returns a pointer into the static table, which the caller does not own, or null for a control
// that is not stored.
const Storage* StorageFor(QWidget* w) {
    for (auto& s : kStorage)
        if (s.matches(w)) return &s;
    return nullptr;
}

// A text row takes whatever a control writes, its reader parses it; a folder
// row an edit box; any other row the control of its own type.
bool Binds(const SettingRow& row, const Storage& storage) {
    // A check box bound to a Text row passes, but bound to an Integer row it fails. A Secret row
    // needs a masked edit box, since a plain one has type Text.
    if (row.type == SettingType::Text || row.type == storage.type) return true;
    return row.type == SettingType::Path && storage.type == SettingType::Text;
}

// The stored controls of the settings box, each checked against the file's rows.
std::vector<std::pair<QWidget*, const Storage*>> StoredControls(QWidget* box, std::span<const SettingRow> rows) {
    std::vector<std::pair<QWidget*, const Storage*>> stored;
    // Only direct children are visited; a control nested in a further container inside the box is
    // neither read nor written.
    for (QObject* child : box->children()) {
        if (!child->isWidgetType() || child->objectName().isEmpty()) continue;
        auto* w = static_cast<QWidget*>(child);
        const Storage* s = StorageFor(w);
        if (!s) continue;
        // An empty row list turns the type check off, which is how the snapshot calls this.
        if (!rows.empty()) {
            const std::string key = w->objectName().toStdString();
            if (!Binds(Settings::Find(rows, key), *s))
                throw std::logic_error("Configuração lida com outro tipo: " + key);
        }
        stored.emplace_back(w, s);
    }
    return stored;
}

// What the stored controls hold as the form was shown: cancelling then loses nothing.
constexpr const char* kConfigShownValues = "qkConfigShownValues";

// Values follow the order of the box's children, and the comparison is by position, so adding or
// removing a stored control while the form is open counts as a change.
QStringList ConfigShownValues(QWidget* box) {
    QStringList values;
    for (auto [w, s] : StoredControls(box, {})) {
        if (auto* group = As<ui::RadioGroup>(w)) {
            values.push_back(QString::number(group->ItemIndex()));
            continue;
        }
        // A combo contributes two entries, index and text, so typing in an editable box is noticed
        // even when the index stays the same.
        if (auto* combo = As<QComboBox>(w)) values.push_back(QString::number(combo->currentIndex()));
        // The Qt user property is the value a widget is meant to edit, such as the text of a line
        // edit or the checked state of a check box, so one read serves the remaining kinds.
        const QMetaProperty user = w->metaObject()->userProperty();
        values.push_back(user.isValid() ? user.read(w).toString() : QString());
    }
    return values;
}

// Used only when no folder was passed to the constructor; without the data module there is nothing
// to fall back on, so it throws.
std::string ProgramFolder() {
    if (!DM) throw std::runtime_error("Pasta do programa desconhecida: o módulo de dados não foi iniciado");
    return DM->BasePath;
}

}  // namespace

TFormBaseConfig::TFormBaseConfig(const std::string& settingsName, std::string basePath)
    : basePath_(basePath.empty() ? ProgramFolder() : std::move(basePath)) {
    // Customised hints with only a title leave out the close button, so the dialog is left through
    // its buttons or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    // A child widget does not paint its palette's window colour unless this is set, so the white
    // below depends on it.
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    ImageLOGOTOPO = new QLabel(Panel1);
    ImageLOGOTOPO->setObjectName("ImageLOGOTOPO");
    ImageLOGOTOPO->setFixedSize(48, 48);
    Label2 = new QLabel(Panel1);
    Label2->setObjectName("Label2");
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    auto* top = new QHBoxLayout(Panel1);
    top->addWidget(ImageLOGOTOPO);
    top->addWidget(Label2, 1);

    GroupBoxCONFIG = new QGroupBox;
    GroupBoxCONFIG->setObjectName("GroupBoxCONFIG");

    BTNCANCELAR = new QPushButton("Cancelar", this);
    BTNCANCELAR->setObjectName("BTNCANCELAR");
    BTNGRAVAR = new QPushButton("Gravar", this);
    BTNGRAVAR->setObjectName("BTNGRAVAR");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BTNCANCELAR);
    buttons->addWidget(BTNGRAVAR);

    auto* main = new QVBoxLayout(this);
    main->addWidget(Panel1);
    // the settings scroll on a screen shorter than they are; the buttons stay in view
    auto* scroll = new ui::ScrollBox(GroupBoxCONFIG, this);
    scroll->setObjectName("ScrollBoxCONFIG");
    main->addWidget(scroll, 1);
    main->addLayout(buttons);

    ConnectClick(BTNGRAVAR, [this] { BTNGRAVARClick(); });
    ConnectClick(BTNCANCELAR, [this] { BTNCANCELARClick(); });

    ui::WindowImages().AssignTo(ImageLOGOTOPO, 20);
    // The parts are joined as they are, so the folder must end with a separator: "/app/" and
    // "Mail" give "/app/Mail.ini". The same name is the section.
    IniFile = std::make_unique<qk::IniFile>(basePath_ + settingsName + ".ini");
    SectionName = settingsName;
}

TFormBaseConfig::~TFormBaseConfig() = default;

// Missing keys overwrite a control's initial state with its kind's default: empty text, no
// selection, zero or unchecked. StoredControls checks the whole box before the first read, so a
// type mismatch throws with no control altered.
void TFormBaseConfig::ReadControls() {
    for (auto [w, s] : StoredControls(GroupBoxCONFIG, rows_))
        s->read(w, *IniFile, SectionName, w->objectName().toStdString());
}

// The mismatch check again finishes before the first write, so it cannot leave the section half
// updated.
void TFormBaseConfig::WriteControls() {
    for (auto [w, s] : StoredControls(GroupBoxCONFIG, rows_))
        s->write(w, *IniFile, SectionName, w->objectName().toStdString());
}

void TFormBaseConfig::FormShow() {
    ui::ButtonGlyphs().AssignTo(BTNCANCELAR, 3);
    ui::ButtonGlyphs().AssignTo(BTNGRAVAR, 4);
    ReadControls();
    Form::FormShow();
    // Taken last, so values loaded from the file or set by the base class's show step do not count
    // as the user's changes.
    setProperty(kConfigShownValues, ConfigShownValues(GroupBoxCONFIG));
}

// The result is set after writing, so an exception from WriteControls leaves the form without an
// Ok. Focus is cleared first so that anything this changes in a control is still written.
void TFormBaseConfig::BTNGRAVARClick() {
    ClearFocusedControl();
    WriteControls();
    SetModalResult(ui::ModalResult::Ok);
}

void TFormBaseConfig::BTNCANCELARClick() {
    ClearFocusedControl();
    // Nothing changed: nothing to lose, no question.
    const bool changed = ConfigShownValues(GroupBoxCONFIG) != property(kConfigShownValues).toStringList();
    if (!changed || ui::Confirm("Deseja mesmo Cancelar ?"))
        SetModalResult(ui::ModalResult::Cancel);
}

void TFormBaseConfig::FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Escape) {
        // Zero marks the key as handled; Escape then takes the same path as "Cancelar", including
        // its question.
        key = 0;
        BTNCANCELARClick();
        return;
    }
    Form::FormKeyDown(key, modifiers);
}

void TFormBaseConfig::ChooseFolder(QLineEdit* edit) {
    std::string text = edit->text().toStdString();
    std::string start = basePath_;
    if (!text.empty()) {
        std::error_code ec;
        // The error_code overload reports an unreadable path as false instead of throwing.
        if (std::filesystem::is_directory(text, ec)) {
            start = text;
        } else {
            // Either slash counts. A missing "/data/new" starts the dialog in "/data/", while
            // "new" alone has no folder part and gives an empty start.
            auto cut = text.find_last_of("/\\");
            start = cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
        }
    }
    std::string chosen = ui::Dialogs().PickFolder("Selecione o diretorio", start);
    // An empty result means nothing was picked, and the edit keeps its text.
    if (!chosen.empty()) edit->setText(Q(chosen));
}

// Unlike ChooseFolder, starts in the program folder whatever the edit already holds.
void TFormBaseConfig::ChooseLogo(QLineEdit* edit) {
    const std::string chosen = ui::Dialogs().PickFile(
        {"Selecione o Logo", basePath_,
         "Arquivos PNG (*.png);;Arquivos JPG (*.jpg);;Arquivos BMP (*.bmp);;Todos os Arquivos (*.*)", false});
    if (!chosen.empty()) edit->setText(QString::fromStdString(chosen));
}

}  // namespace qk::app
