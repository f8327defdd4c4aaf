/*
 * Builds the form that edits the XML, PDF, schema and log folders and the options for splitting
 * them, stored as ConfigPath. Two tables drive it: the constructor turns their rows into boxes,
 * buttons and checkboxes, then looks these up by name to fill the class's pointers. On show the
 * base class loads the file first, empty boxes then take default folders from kFolderFile, and the
 * enabled states are worked out last. Saving is left to the base class, which uses the same
 * control names as keys.
 */
#include "app/FormConfigArquivosXML.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "app/DM.h"
#include "app/SettingsFiles.h"
#include "platform/ui/ProgramImages.h"
#include "platform/ui/QtText.h"

namespace qk::app {

namespace {

using qk::ui::Q;

// Returns the widget it was given, so creating, naming and placing it fit in one expression. The
// name matters beyond Qt: FindControl looks the control up by it, and it is the control's key in
// the settings file, so renaming one means changing its row in kFolderFile too.
template <class W>
W* Child(const char* name, W* w) {
    w->setObjectName(name);
    return w;
}

}  // namespace

namespace {

// The folder edit boxes and their buttons; each starts with its key's
// default folder beside the program.
struct FolderDef {
    const char* edit;
    const char* button;
    const char* label;
};

// Array order is the order of the grid rows. The log folder comes last with an empty label,
// directly above the checkboxes, and its button, sbPathSalvar, does not share its box's name as
// the others do.
constexpr FolderDef kFolders[] = {
    {"edtPathXMLDown", "sbPathXMLDown", "Pasta Download Arquivos XML - Distribuição DF-e"},
    {"edtPathDFe", "sbPathDFe", "Pasta Arquivos XML Autorizados"},
    {"edtPathEvento", "sbPathEvento", "Pasta Arquivos XML Eventos"},
    {"edtPathInu", "sbPathInu", "Pasta Arquivos XML Inutilização de Numeros"},
    {"edtPathXML", "sbPathXML", "Pasta Arquivos XML gerados / originais"},
    {"edtPathSchemasNFe", "sbPathSchemasNFe", "Pasta Arquivos \"Schemas\" NF-e"},
    {"edtPathSchemasMDFe", "sbPathSchemasMDFe", "Pasta Arquivos \"Schemas\" MDF-e"},
    {"edtPathSchemasCTe", "sbPathSchemasCTe", "Pasta Arquivos \"Schemas\" CT-e"},
    {"edtPathPDF", "sbPathPDF", "Salvar arquivos PDF (Documentos Auxiliares) em:"},
    {"edtPathLogs", "sbPathSalvar", ""},
};

// The order in which an empty folder box receives its first value.
constexpr const char* kFilledOnShow[] = {"edtPathXML", "edtPathDFe", "edtPathEvento",
                                         "edtPathInu", "edtPathXMLDown", "edtPathPDF"};

constexpr struct {
    const char* name;
    const char* caption;
} kChecks[] = {
    {"cbxSalvarArquivos", "Salvar Arquivos em Pastas Separadas"},
    {"cbxPastaMensal", "Criar Pastas Mensalmente"},
    {"cbxAdicionaLiteral", "Adicionar Literal no nome das pastas"},
    {"cbxEmissaoPathNFe", "Pelo campo Data de Emissão"},
    {"cbxSalvaPathEvento", "Salvar Arquivos de Eventos"},
    {"cbxSepararPorCNPJ", "Separar Arquivos pelo CNPJ/CPF do Certificado Digital"},
    {"cbxSepararPorModelo", "Separar Arqs pelo Modelo (NFe/NFCe/MDFe/CTe)"},
    {"cbxSalvarDFesProcessados", "Salvar apenas NFes processadas na pasta da NFe"},
    {"cbxSalvarGeral", "Salvar LOG de Arquivos Enviados/Recebidos Webservice"},
};

}  // namespace

// basePath is copied to the base class, not moved, because basePath_ is initialised from it
// afterwards. When it is empty DM must already exist, since the program folder is taken from
// there.
TFormConfigArquivosXML::TFormConfigArquivosXML(std::string basePath)
    : TFormBaseConfig("ConfigPath", basePath), basePath_(basePath.empty() ? DM->BasePath : basePath) {
    setObjectName("FormConfigArquivosXML");
    setCaption("Configurar Pastas de arquivos XML");
    Label2->setText("Configurar Pastas de arquivos XML");
    GroupBoxCONFIG->setTitle(" Pastas de arquivos XML dos Documentos Fiscais Eletrônicos (DF-e) ");
    QWidget* g = GroupBoxCONFIG;
    auto* grid = new QGridLayout(g);
    int row = 0;
    // row advances only with the third widget, so label, box and button share a line. The ten
    // folders take rows 0 to 9 and the nine checkboxes below rows 10 to 18.
    for (auto& f : kFolders) {
        auto* edit = Child(f.edit, new QLineEdit(g));
        auto* button = Child(f.button, new QToolButton(g));
        ui::ButtonGlyphs().AssignTo(button, 18);
        grid->addWidget(new QLabel(f.label, g), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(button, row++, 2);
        // edit is captured by value: the loop variable is gone by the time of the click, while the
        // box itself lives as long as its parent.
        ConnectClick(button, [this, edit] { ChooseFolder(edit); });
    }
    for (auto& c : kChecks) grid->addWidget(Child(c.name, new QCheckBox(c.caption, g)), row++, 0, 1, 3);
    cbxSalvarGeral = FindControl<QCheckBox>("cbxSalvarGeral");
    cbxSalvarGeral->setChecked(true);

    // These lookups need the controls made by the loops above. The pointers have no initial value
    // in the class, so UpdateFolderOptions must not run before all of them are set.
    auto edit = [this](const char* n) { return FindControl<QLineEdit>(n); };
    auto button = [this](const char* n) { return FindControl<QToolButton>(n); };
    auto check = [this](const char* n) { return FindControl<QCheckBox>(n); };
    edtPathXMLDown = edit("edtPathXMLDown");
    edtPathDFe = edit("edtPathDFe");
    edtPathEvento = edit("edtPathEvento");
    edtPathInu = edit("edtPathInu");
    edtPathXML = edit("edtPathXML");
    edtPathSchemasNFe = edit("edtPathSchemasNFe");
    edtPathSchemasMDFe = edit("edtPathSchemasMDFe");
    edtPathSchemasCTe = edit("edtPathSchemasCTe");
    edtPathPDF = edit("edtPathPDF");
    edtPathLogs = edit("edtPathLogs");
    sbPathXMLDown = button("sbPathXMLDown");
    sbPathDFe = button("sbPathDFe");
    sbPathEvento = button("sbPathEvento");
    sbPathInu = button("sbPathInu");
    sbPathXML = button("sbPathXML");
    sbPathSchemasNFe = button("sbPathSchemasNFe");
    sbPathSchemasMDFe = button("sbPathSchemasMDFe");
    sbPathSchemasCTe = button("sbPathSchemasCTe");
    sbPathPDF = button("sbPathPDF");
    sbPathSalvar = button("sbPathSalvar");
    cbxSalvarArquivos = check("cbxSalvarArquivos");
    cbxPastaMensal = check("cbxPastaMensal");
    cbxAdicionaLiteral = check("cbxAdicionaLiteral");
    cbxEmissaoPathNFe = check("cbxEmissaoPathNFe");
    cbxSalvaPathEvento = check("cbxSalvaPathEvento");
    cbxSepararPorCNPJ = check("cbxSepararPorCNPJ");
    cbxSepararPorModelo = check("cbxSepararPorModelo");
    cbxSalvarDFesProcessados = check("cbxSalvarDFesProcessados");

    // Only the user's clicks are handled here; FormShow calls UpdateFolderOptions itself to match
    // the values read from the file.
    ConnectClick(cbxSalvarArquivos, [this] { UpdateFolderOptions(); });
    ConnectClick(cbxSalvarGeral, [this] { UpdateFolderOptions(); });
    ConnectClick(cbxPastaMensal, [this] { cbxPastaMensalClick(); });
    BindRows(kFolderFile);
}

void TFormConfigArquivosXML::FormShow() {
    TFormBaseConfig::FormShow();
    // An empty INI source makes this Settings object yield nothing but the defaults of
    // kFolderFile, resolved against basePath_, whatever the real file holds.
    const MemIniFile none;
    const Settings defaults(none, SectionName, kFolderFile, basePath_);
    auto first = [&](const char* editName) { return defaults.DefaultPath(editName); };
    // An empty log folder brings logging back on together with its default folder, whatever was
    // read for the checkbox.
    if (edtPathLogs->text().isEmpty()) {
        cbxSalvarGeral->setChecked(true);
        edtPathLogs->setText(Q(first("edtPathLogs")));
    }
    // A folder read from the file is kept and only empty boxes are filled. The three schema
    // folders are not in this list and so may stay empty. The defaults go into the boxes alone and
    // reach the file when the user saves.
    for (auto* name : kFilledOnShow) {
        auto* e = FindControl<QLineEdit>(name);
        if (e->text().isEmpty()) e->setText(Q(first(name)));
    }
    // Comes last because the code above may have just ticked cbxSalvarGeral, which decides whether
    // the log folder can be edited.
    UpdateFolderOptions();
}

// Changes only whether controls can be used, never their text or ticks, so switching an option off
// and on again brings the earlier entries back.
void TFormConfigArquivosXML::UpdateFolderOptions() {
    const bool separate = cbxSalvarArquivos->isChecked();
    // The element type is spelled out because the list mixes checkboxes, edit boxes and buttons,
    // from which no common type would be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{cbxPastaMensal, cbxEmissaoPathNFe, cbxAdicionaLiteral,
                                                      cbxSalvaPathEvento, cbxSepararPorCNPJ, cbxSepararPorModelo,
                                                      cbxSalvarDFesProcessados, edtPathDFe, edtPathInu, edtPathEvento,
                                                      sbPathDFe, sbPathInu, sbPathEvento})
        w->setEnabled(separate);
    const bool log = cbxSalvarGeral->isChecked();
    edtPathLogs->setEnabled(log);
    sbPathSalvar->setEnabled(log);
}

// Sorting by emission date depends on monthly folders here: clearing the monthly option also
// unticks it, so it does not remain ticked while disabled.
void TFormConfigArquivosXML::cbxPastaMensalClick() {
    cbxEmissaoPathNFe->setEnabled(cbxPastaMensal->isChecked());
    if (!cbxPastaMensal->isChecked()) cbxEmissaoPathNFe->setChecked(false);
}

}  // namespace qk::app
