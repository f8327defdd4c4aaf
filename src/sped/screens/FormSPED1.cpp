/*
 * Builds and runs the screen that writes one month of the company's EFD ICMS/IPI file. The
 * constructor creates the controls and loads their last values from the ini file; FormShow
 * proposes the previous month, and FormClose writes the values back. An export goes from
 * BTNARQUIVOClick, which checks the stock and asks for confirmation, to ExportEFD, which runs
 * EfdExport with the values read by Settings and shows the resulting file in the memo. The layout
 * version follows the month picked, but one kept in the ini file holds until the month or year
 * changes.
 */
#include "sped/screens/FormSPED1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

#include "app/DM.h"
#include "invoicing/DM_DFE.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Settings.h"
#include "platform/text/Encoding.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MemoText.h"
#include "platform/ui/ProgramImages.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/Strings.h"

namespace qk::sped::screens {

namespace {

// A number typed past the last version shows as the last one, instead of
// its last digit being refused and an earlier version left in the box.
class VersionSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // The text is rewritten before the base class judges it: with a maximum of 19, typing 25
    // leaves 19 in the box and the cursor after it. Text that is not a whole number, or is too
    // large for an int, gives ok false and goes to QSpinBox unchanged.
    QValidator::State validate(QString& input, int& pos) const override {
        bool ok = false;
        const int typed = input.trimmed().toInt(&ok);
        if (ok && typed > maximum()) {
            input = QString::number(maximum());
            pos = static_cast<int>(input.size());
        }
        return QSpinBox::validate(input, pos);
    }
};

// The order of the items matters: the position is what gets saved and exported, not the text, so
// an item inserted in the middle changes the meaning of positions already in the ini file.
QComboBox* List(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (const char* item : items) c->addItem(QString::fromUtf8(item));
    return c;
}

// FormSPED1.ini: the choices of the last export, a section per group box.
constexpr SettingRow kBlock0Section[] = {
    {"SpinEditCOD_VER", SettingType::Integer, kLastLayoutVersion},
    {"ComboBoxCOD_FIN", SettingType::Integer, 0},
    {"ComboBoxIND_PERFIL", SettingType::Integer, 0},
    {"ComboBoxIND_ATIV", SettingType::Integer, 1},
};
// The 0 leaves the box unchecked when the ini file has no such key.
constexpr SettingRow kBlockCSection[] = {{"CHECKBOX_C170", SettingType::Bool, 0}};
// Both codes are kept as text because their leading zeros count: as integers, 0217 would come back
// as 217 and 000 as 0.
constexpr SettingRow kE116Section[] = {
    {"EditBlocoE_COD_REC", SettingType::Text, 0, "0217"},
    {"EditBlocoE_COD_OR", SettingType::Text, 0, "000"},
};

// The object name set here and the section names in LoadSettings and SaveSettings are separate
// literals, so renaming a group box does not rename its section.
QGroupBox* Group(QWidget* parent, const char* name, const char* caption) {
    auto* g = new QGroupBox(QString::fromUtf8(caption), parent);
    g->setObjectName(name);
    return g;
}

}  // namespace

TFormSPED1::TFormSPED1(app::TDM& dm, QWidget* parent) : ui::Form(parent), dm_(dm) {
    // Must come before LoadSettings, since IniPath builds the ini file's name from the object
    // name.
    setObjectName("FormSPED1");
    setCaption("Exportar Arquivo SPED (EFD IPI / ICMS)");
    resize(760, 520);

    GroupBox1 = Group(this, "GroupBox1", " Competência ");
    SpinEditANO = new QSpinBox(GroupBox1);
    SpinEditANO->setObjectName("SpinEditANO");
    SpinEditANO->setRange(2000, 2099);
    ComboBoxMES = new QComboBox(GroupBox1);
    ComboBoxMES->setObjectName("ComboBoxMES");
    // Position 0 is the first month, so the code adds 1 to read a month and subtracts 1 to set
    // one.
    for (const std::string& name : MonthNames()) ComboBoxMES->addItem(QString::fromStdString(name));
    BTNARQUIVO = new QPushButton("Exportar Arquivo", this);
    BTNARQUIVO->setObjectName("BTNARQUIVO");
    BTNSAIR = new QPushButton("Sair", this);
    BTNSAIR->setObjectName("BTNSAIR");
    LabelPROGRESSO = new QLabel(this);
    LabelPROGRESSO->setObjectName("LabelPROGRESSO");
    auto* period = new QHBoxLayout(GroupBox1);
    period->addWidget(new QLabel("ANO", GroupBox1));
    period->addWidget(SpinEditANO);
    period->addWidget(new QLabel("MÊS", GroupBox1));
    period->addWidget(ComboBoxMES);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName("TabSheet1");
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName("TabSheet2");
    PageControl1->addTab(TabSheet1, "Conteúdo do Arquivo");
    PageControl1->addTab(TabSheet2, "Configurações");
    Memo1 = new QPlainTextEdit(TabSheet1);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    (new QVBoxLayout(TabSheet1))->addWidget(Memo1);

    GroupBoxBloco0 = Group(TabSheet2, "GroupBoxBloco0", " Configurações - Bloco 0 - Identificação da entidade ");
    SpinEditCOD_VER = new VersionSpinBox(GroupBoxBloco0);
    SpinEditCOD_VER->setObjectName("SpinEditCOD_VER");
    // only the versions the file is written in ("001" to the last one)
    SpinEditCOD_VER->setRange(1, kLastLayoutVersion);
    ComboBoxCOD_FIN = List(GroupBoxBloco0, "ComboBoxCOD_FIN", {"Original", "Substituto"});
    ComboBoxIND_PERFIL = List(GroupBoxBloco0, "ComboBoxIND_PERFIL", {"Perfil A", "Perfil B", "Perfil C"});
    ComboBoxIND_ATIV =
        List(GroupBoxBloco0, "ComboBoxIND_ATIV", {"Industrial ou equiparado a industrial", "Outros"});
    auto* block0 = new QGridLayout(GroupBoxBloco0);
    int row = 0;
    for (auto [label, control] : {std::pair<const char*, QWidget*>{"Versão", SpinEditCOD_VER},
                                  {"Finalidade", ComboBoxCOD_FIN},
                                  {"Perfil", ComboBoxIND_PERFIL},
                                  {"Indicador de tipo de atividade", ComboBoxIND_ATIV}}) {
        // Label and control share a row: the counter goes up in the second call, after its value
        // was taken for the control.
        block0->addWidget(new QLabel(QString::fromUtf8(label), GroupBoxBloco0), row, 0);
        block0->addWidget(control, row++, 1);
    }
    GroupBoxBlocoC = Group(TabSheet2, "GroupBoxBlocoC", " Bloco C - Documentos Fiscais ");
    CHECKBOX_C170 = new QCheckBox("Gerar Registro C170 das Notas Fiscais de emissão própria.", GroupBoxBlocoC);
    CHECKBOX_C170->setObjectName("CHECKBOX_C170");
    (new QVBoxLayout(GroupBoxBlocoC))->addWidget(CHECKBOX_C170);
    GroupBoxRegistroE116 = Group(TabSheet2, "GroupBoxRegistroE116", " Registro E116 ");
    EditBlocoE_COD_REC = new QLineEdit(GroupBoxRegistroE116);
    EditBlocoE_COD_REC->setObjectName("EditBlocoE_COD_REC");
    EditBlocoE_COD_OR = new QLineEdit(GroupBoxRegistroE116);
    EditBlocoE_COD_OR->setObjectName("EditBlocoE_COD_OR");
    auto* e116 = new QGridLayout(GroupBoxRegistroE116);
    e116->addWidget(new QLabel("Código de Receita", GroupBoxRegistroE116), 0, 0);
    e116->addWidget(EditBlocoE_COD_REC, 0, 1);
    e116->addWidget(new QLabel("Código da Obrigação", GroupBoxRegistroE116), 1, 0);
    e116->addWidget(EditBlocoE_COD_OR, 1, 1);
    auto* settings = new QVBoxLayout(TabSheet2);
    settings->addWidget(GroupBoxBloco0);
    settings->addWidget(GroupBoxBlocoC);
    settings->addWidget(GroupBoxRegistroE116);
    settings->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(GroupBox1);
    top->addWidget(BTNARQUIVO);
    top->addStretch();
    top->addWidget(BTNSAIR);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PageControl1);
    layout->addWidget(LabelPROGRESSO);

    ConnectClick(BTNARQUIVO, [this] { BTNARQUIVOClick(); });
    ConnectClick(BTNSAIR, [this] { BTNSAIRClick(); });

    // FormCreate
    spedFolder_ = screens::SpedFolder(dm_.BasePath);
    // Needs the controls above to exist, as it writes straight into them. The month is not a kept
    // setting; FormShow proposes it.
    LoadSettings();
}

TFormSPED1::~TFormSPED1() = default;

std::string TFormSPED1::IniPath() const { return dm_.BasePath + objectName().toStdString() + ".ini"; }

void TFormSPED1::LoadSettings() {
    const IniFile file(IniPath());
    const qk::Settings block0(file, "GroupBoxBloco0", kBlock0Section);
    const qk::Settings blockC(file, "GroupBoxBlocoC", kBlockCSection);
    const qk::Settings e116(file, "GroupBoxRegistroE116", kE116Section);
    // Integer gives the table's default for a missing key, so its result cannot tell a kept
    // version from a default one. This flag can, and FormShow proposes a version only when it is
    // false.
    versionSaved_ = block0.Has("SpinEditCOD_VER");
    SpinEditCOD_VER->setValue(block0.Integer("SpinEditCOD_VER"));
    ComboBoxCOD_FIN->setCurrentIndex(block0.Integer("ComboBoxCOD_FIN"));
    ComboBoxIND_PERFIL->setCurrentIndex(block0.Integer("ComboBoxIND_PERFIL"));
    ComboBoxIND_ATIV->setCurrentIndex(block0.Integer("ComboBoxIND_ATIV"));
    CHECKBOX_C170->setChecked(blockC.Bool("CHECKBOX_C170"));
    EditBlocoE_COD_REC->setText(QString::fromStdString(e116.Text("EditBlocoE_COD_REC")));
    EditBlocoE_COD_OR->setText(QString::fromStdString(e116.Text("EditBlocoE_COD_OR")));
}

// Writing the version here is what makes LoadSettings find one the next time the screen is
// created, so from then on the first proposal waits for a change of month or year.
void TFormSPED1::SaveSettings() {
    IniFile ini(IniPath());
    qk::SettingsWriter block0(ini, "GroupBoxBloco0", kBlock0Section);
    qk::SettingsWriter blockC(ini, "GroupBoxBlocoC", kBlockCSection);
    qk::SettingsWriter e116(ini, "GroupBoxRegistroE116", kE116Section);
    block0.Integer("SpinEditCOD_VER", SpinEditCOD_VER->value());
    block0.Integer("ComboBoxCOD_FIN", ComboBoxCOD_FIN->currentIndex());
    block0.Integer("ComboBoxIND_PERFIL", ComboBoxIND_PERFIL->currentIndex());
    block0.Integer("ComboBoxIND_ATIV", ComboBoxIND_ATIV->currentIndex());
    blockC.Bool("CHECKBOX_C170", CHECKBOX_C170->isChecked());
    e116.Text("EditBlocoE_COD_REC", EditBlocoE_COD_REC->text().toStdString());
    e116.Text("EditBlocoE_COD_OR", EditBlocoE_COD_OR->text().toStdString());
}

// Escape closes the form, and setting the key to 0 through the reference marks it as used up for
// the caller. Other keys go on to the base form.
void TFormSPED1::FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Escape) {
        key = 0;
        Close();
        return;
    }
    ui::Form::FormKeyDown(key, modifiers);
}

void TFormSPED1::FormShow() {
    // With a day in March 2024 as today, the year box gets 2024 and the month list position 1,
    // February.
    const Competence proposed = PreviousMonth(Today.IsEmpty() ? DateTime::Today() : Today);
    SpinEditANO->setValue(proposed.year);
    ComboBoxMES->setCurrentIndex(proposed.month - 1);
    // a version kept from an earlier run stays until another month is picked
    if (!versionSaved_) ProposeLayoutVersion();
    // Connected after the month is set, so the first proposal of a month does not overwrite a kept
    // version. The flag stops a later show from connecting the same signals twice.
    if (!proposing_) {
        proposing_ = true;
        QObject::connect(SpinEditANO, &QSpinBox::valueChanged, this, [this] { ProposeLayoutVersion(); });
        QObject::connect(ComboBoxMES, &QComboBox::currentIndexChanged, this, [this] { ProposeLayoutVersion(); });
    }
    ui::ButtonGlyphs().AssignTo(BTNARQUIVO, 18);
    ui::ButtonGlyphs().AssignTo(BTNSAIR, 5);
    ui::Form::FormShow();
}

// LayoutVersionOf takes months from 1, hence the added 1 and the early return when no month is
// chosen. The result is capped at the last version the export can write, which is also the maximum
// of the box.
void TFormSPED1::ProposeLayoutVersion() {
    if (ComboBoxMES->currentIndex() < 0) return;
    SpinEditCOD_VER->setValue(
        std::min(LayoutVersionOf(SpinEditANO->value(), ComboBoxMES->currentIndex() + 1), kLastLayoutVersion));
}

void TFormSPED1::FormClose() {
    SaveSettings();
    ui::Form::FormClose();
}

// The lists are passed on as positions, so 0 in codFin means "Original" and 1 "Substituto". The
// two E116 codes go as typed, with no trimming here.
EfdSettings TFormSPED1::Settings() const {
    EfdSettings s;
    s.codVer = SpinEditCOD_VER->value();
    s.codFin = ComboBoxCOD_FIN->currentIndex();
    s.indPerfil = ComboBoxIND_PERFIL->currentIndex();
    s.indAtiv = ComboBoxIND_ATIV->currentIndex();
    s.c170 = CHECKBOX_C170->isChecked();
    s.codRec = EditBlocoE_COD_REC->text().toStdString();
    s.codOr = EditBlocoE_COD_OR->text().toStdString();
    return s;
}

// Order matters: the stock check comes first, then the questions, then the export. The local guard
// enables the button again on each way out, including a refused question and an exception.
void TFormSPED1::BTNARQUIVOClick() {
    BTNARQUIVO->setEnabled(false);
    struct Enable {
        QPushButton* b;
        ~Enable() { b->setEnabled(true); }
    } enable{BTNARQUIVO};
    const int year = SpinEditANO->value(), month = ComboBoxMES->currentIndex() + 1;
    // a file that cannot be made asks nothing first
    EfdExport(dm_).CheckStock(year, month);
    // An empty notice skips the question; otherwise anything but a confirmation ends the export
    // before a file is started.
    if (const std::string notice = EfdExport::SimplesNacionalNotice(dm_.QRYUSUARIO);
        !notice.empty() && !ui::Confirm(notice + "\r\n\r\nDeseja Continuar mesmo Assim ?"))
        return;
    const SpedPeriod period = PeriodOf(year, month);
    // Both notices are worked out before ConfirmBeforeExport is entered, so the query for notes
    // left out runs whatever the user answers about the period or the version.
    if (!ConfirmBeforeExport(period, Today.IsEmpty() ? DateTime::Today() : Today,
                             LayoutVersionNotice(year, month, SpinEditCOD_VER->value()),
                             NotesLeftOutNotice(dm_.CONEXAO, dm_.Trans,
                                                dm_.QRYUSUARIO.FieldByName("DOCUMENTO").AsString(), period)))
        return;
    ExportEFD(year, month);
}

void TFormSPED1::ExportEFD(int year, int month) {
    EfdExport efd(dm_);
    // The export runs on the interface thread, so events are processed here to let the label
    // repaint. User input is excluded, which keeps clicks and keys from reaching the form halfway
    // through a run.
    efd.OnProgress = [this](const std::string& text) {
        LabelPROGRESSO->setText(QString::fromStdString(text));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Empties the progress label when the method ends, also when Run throws.
    struct Clear {
        QLabel* l;
        ~Clear() { l->clear(); }
    } clear{LabelPROGRESSO};
    const std::string file = efd.Run(year, month, Settings());
    // The file is in Windows-1252 while the memo takes UTF-8; without the conversion accented
    // letters would show wrongly. The text is read back from disk, so the user sees what was
    // really written.
    ui::SetMemoText(*Memo1, Cp1252ToUtf8(ReadWholeFile(file)));
    PageControl1->setCurrentWidget(TabSheet1);
    efd.Messages().Show();
    if (!invoicing::DM_DFE && !Trim(efd.LastAccountant().CONTATO_EMAIL1).empty())
        throw std::runtime_error("Módulo fiscal não iniciado: o arquivo não pode ser enviado por e-mail.");
    OfferMailToAccountant(efd.LastAccountant(), file,
                          "Arquivo SPED (EFD ICMS/IPI) Gerado com Sucesso!\r\nEnviar agora para o E-mail do Contador ?",
                          *invoicing::DM_DFE);
}

}  // namespace qk::sped::screens
