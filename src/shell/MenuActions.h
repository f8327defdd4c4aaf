/*
 * Binds the choices of the main window to the code that carries them out, through two constant
 * tables and the small functions they point to. A chosen action either calls its Run with the
 * window or leads, by the name of its series menu, to the row of kSeriesMenus whose function gets
 * the SERIE.ID of the picked item. Definition joins both tables and the drop handler into the
 * value the window is built from. Many of the functions work on the global data and fiscal
 * modules, so both must exist before an action is chosen.
 */
#pragma once
// The actions of the main window, declared once. Included only where the
// program is put together (the entry and its tests), because it names the
// screens of every part of the system. An action without a Run is shown
// disabled; "Opens" names what it opens.
#include <memory>

#include "app/DM.h"
#include "app/DatabaseBackup.h"
#include "app/FormConfigArquivosXML.h"
#include "app/FormConfigCertificado.h"
#include "app/FormConfigEmail.h"
#include "app/FormConfigImpressao.h"
#include "app/FormConfigWebservice.h"
#include "app/Installation.h"
#include "app/ScaleItemsFile.h"
#include "app/SqlScriptRunner.h"
#include "boleto/screens/FormBoletoRemessa.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/FormAssistImportarXML.h"
#include "invoicing/FormConfigDanfe.h"
#include "invoicing/FormEnviarEmailXML.h"
#include "invoicing/FormManifestacaoDFe.h"
#include "invoicing/DuePostings.h"
#include "invoicing/FormNOTA.h"
#include "invoicing/FormObsNota.h"
#include "invoicing/FormSelecionaNota.h"
#include "manifest/FormManifesto.h"
#include "manifest/FormSelecionaManifesto.h"
#include "operations/BusinessReports.h"
#include "operations/FormBanco.h"
#include "operations/FormCaixa.h"
#include "operations/FormCONTAS.h"
#include "operations/FormOrdemServico.h"
#include "operations/PurchaseXmlImport.h"
#include "operations/ReportNotas.h"
#include "operations/FormEstoqueEtiqueta.h"
#include "operations/FormEstoqueMovimento.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Browser.h"
#include "platform/ui/Dialogs.h"
#include "pos/FormPDV.h"
#include "pos/FormPEDIDOPDV.h"
#include "registry/FormAliquota.h"
#include "registry/FormAliquotaUFDest.h"
#include "registry/FormCFOP.h"
#include "registry/FormCIDADE.h"
#include "registry/FormEstoqueGrupo.h"
#include "registry/FormEstoqueItem.h"
#include "registry/FormEstoqueLocal.h"
#include "registry/FormEstoqueMarca.h"
#include "registry/FormFormaPagamento.h"
#include "registry/FormICMSSNAliqCredito.h"
#include "registry/FormNCMMonofasico.h"
#include "registry/FormPESSOA.h"
#include "registry/FormPrazoParcelamento.h"
#include "registry/FormSerie.h"
#include "registry/FormUnidadeMedida.h"
#include "registry/FormVeiculo.h"
#include "shell/FormMenu.h"
#include "shell/MenuAction.h"
#include "sped/screens/FormSPED1.h"
#include "sped/screens/FormSPED2.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/print/QkNFeDANFeRL.h"

namespace qk::shell::menu {

// An action of a lower folder that works in the window it was chosen from.
template <void (*Run)(ui::Form&)>
void InWindow(TFormMenu& menu) {
    // The wrapped function is a template argument, not a captured value, so each use in the table
    // is a plain function that fits ActionRun. The window passes as its ui::Form base, which needs
    // the full type of TFormMenu from FormMenu.h.
    Run(menu);
}

// Creates the form, shows it modally and frees it whatever the result.
template <class F>
void Open(TFormMenu&) {
    // F needs a constructor without arguments. The unique_ptr also frees the form when ShowModal
    // throws.
    auto form = std::make_unique<F>();
    // The modal result is dropped: a refresh that must follow the form is named in the After
    // column of the action's row, not decided here.
    form->ShowModal();
}

// A window that works on the program's data module.
template <class F>
void OpenOnData(TFormMenu&) {
    // The pointer is dereferenced without a test, so the data module must already be set. The form
    // is a local and is gone before the menu gets control back.
    F form(*app::DM);
    form.ShowModal();
}

// The certificate form is built for the document number of the system's user, so that number is
// found first and the form is made last.
inline void OpenCertificateSettings(TFormMenu&) {
    // Active is asked before IsEmpty, and the field is read when both tests pass. A closed query,
    // a query without rows and a blank DOCUMENTO all give the same empty string.
    std::string document = app::DM->QRYUSUARIO.Active() && !app::DM->QRYUSUARIO.IsEmpty()
                               ? app::DM->QRYUSUARIO.FieldByName("DOCUMENTO").AsString()
                               : std::string();
    // Thrown before the form is constructed, so no certificate window opens without a document.
    if (document.empty()) throw std::runtime_error("Usuário do Sistema NÃO foi configurado!");
    app::TFormConfigCertificadoDigital form(document);
    form.ShowModal();
}

// The maker's page is an installation setting.
inline void OpenMakerPage(TFormMenu&) {
    // The setting is looked up when the action is chosen, from the installation found at the data
    // module's BasePath; nothing is kept here between two choices.
    const std::string page = app::Installation::Load(app::DM->BasePath).MakerPage;
    // An unset page ends here with a message, so the browser is not asked to open an empty
    // address.
    if (page.empty()) throw std::runtime_error("Endereço da página do sistema não configurado.");
    ui::BrowserPort->OpenUrl(page);
}

// An XML file the user picks from the program's folder; empty when none.
inline std::string PickXmlFile() {
    // Shared by the DANFE printing and the purchase import. Both take an empty path as the user
    // giving up and return without a message.
    ui::FileRequest request;
    request.title = "Selecione o arquivo XML";
    request.initialDir = app::DM->BasePath;
    // Two filters parted by ";;": the first shows the XML files, the second lets the user reach a
    // file with another extension.
    request.filter = "Arquivos XML (*.xml);;Todos os Arquivos (*.*)";
    return ui::Dialogs().PickFile(request);
}

// The DANFE (or DANFCe) of an XML file the user picks.
inline void PrintPickedDANFE(invoicing::TDM_DFE& dfe) {
    // This is a reference to the fiscal component's own list, not a private copy. It is emptied
    // before the file is picked, so giving up in the dialog still leaves the component without
    // notes.
    TNotasFiscais& notes = dfe.QkNFe1.NotasFiscais();
    notes.Clear();
    const std::string file = PickXmlFile();
    if (file.empty()) return;
    notes.LoadFromFile(file);
    // The count is the test of success. The list was emptied above, so zero means that the file
    // brought no note, and any note at index 0 comes from this file.
    if (notes.Count() == 0) throw std::runtime_error("Falha ao Carregar a Nota Fiscal!");
    // The PDF folder and the report layout are both set before Print, which is called without
    // arguments and so depends on what was set here.
    dfe.DANFeRL.setPathPDF(dfe.PathPDF());
    // The model of the first note picks the layout for the whole print. Model 65 takes the DANFCe
    // layout; any other, such as 55, takes the DANFE one.
    dfe.QkNFe1.SetDANFE(notes.GetItem(0).NFe.Ide.modelo == 65 ? dfe.QkNFeDANFCeFortes1 : dfe.QkNFeDANFeRL1);
    notes.Print();
}
inline void PrintDANFEFromXml(TFormMenu&) {
    // The module is tested before it is dereferenced, so a choice made without it ends in a
    // message and no file dialog opens.
    if (!invoicing::DM_DFE) throw std::runtime_error("O módulo fiscal não foi iniciado.");
    PrintPickedDANFE(*invoicing::DM_DFE);
}

// The fiscal module's notes, emptied for a purchase import.
inline TNotasFiscais& PurchaseImportNotes() {
    // Gives both import paths, the picked file and the dropped files, the same start: a present
    // module and an empty list. The returned reference is the component's own list, so what an
    // import loads is seen by other users of that component.
    if (!invoicing::DM_DFE) throw std::runtime_error("O módulo fiscal não foi iniciado.");
    TNotasFiscais& notes = invoicing::DM_DFE->QkNFe1.NotasFiscais();
    notes.Clear();
    return notes;
}

// A supplier's NF-e XML the user picks, brought into payables and stock.
inline void ImportPurchaseXml(TFormMenu&) {
    // The list is fetched before the dialog, so a missing fiscal module is told before the user
    // looks for a file. Giving up afterwards leaves the list empty.
    TNotasFiscais& notes = PurchaseImportNotes();
    const std::string file = PickXmlFile();
    if (file.empty()) return;
    // The importer is a temporary that works on the list passed in and is destroyed at the end of
    // this statement.
    operations::PurchaseXmlImport(notes).Import(file);
}
// The same with files dropped on the main window: the first one.
inline void ImportDroppedPurchaseXml(TFormMenu&, const std::vector<std::string>& files) {
    // An empty drop returns before PurchaseImportNotes is called, so the notes already loaded stay
    // as they are and a missing module raises nothing.
    if (files.empty()) return;
    // The whole list is handed over; which of the files is taken is left to ImportDropped.
    operations::PurchaseXmlImport(PurchaseImportNotes()).ImportDropped(files);
}

// A table row holds a plain function pointer, which a member function such as Close cannot be,
// hence this wrapper.
inline void CloseMainWindow(TFormMenu& m) { m.Close(); }

// Turns a null global into a message the user can read, for the callers that need the module
// itself and not its note list. The reference is good for as long as the module lives, so it is
// used at once and not stored.
inline invoicing::TDM_DFE& FiscalModule() {
    if (!invoicing::DM_DFE) throw std::runtime_error("O módulo fiscal não foi iniciado.");
    return *invoicing::DM_DFE;
}
inline void ShowNFeServiceStatus(TFormMenu&) { FiscalModule().ShowNFeServiceStatus(); }
inline void ShowNFCeServiceStatus(TFormMenu&) { FiscalModule().ShowNFCeServiceStatus(); }

// The template is of no use before the mail account is set.
inline void OpenEmailTemplate(TFormMenu& m) {
    // An exception from this call leaves the function, so the template window does not open while
    // the mail settings are still missing.
    FiscalModule().EnsureEmailSettings();
    Open<invoicing::TFormConfigEmailDanfe>(m);
}

// Opening the notes makes first the accounts and stock that a stopped program
// left due, at any station.
inline void FinishDuePostings() { invoicing::FinishAndTellDuePostings(*app::DM, FiscalModule()); }

// The note search of a series: 0 consult and preview, 1 cancel, 2 correction letter.
template <int Kind>
void OpenNoteSearch(TFormMenu&, int serieId) {
    // Runs before the form is constructed, so the search starts after the due accounts and stock
    // were dealt with. An exception here keeps the window from opening.
    FinishDuePostings();
    invoicing::TFormSelecionaNota form(serieId);
    // Kind is fixed at compile time, which gives each purpose its own function address for
    // kSeriesMenus: OpenNoteSearch<1> stands behind PopupMenuNFECancelar. The form is told its
    // purpose before it is shown.
    form.SetAction(Kind);
    form.ShowModal();
}

// The invoice window of a series.
inline void OpenNoteWindow(TFormMenu&, int serieId) {
    // The same step as before the note search, with the same order: postings first, then the
    // window for the chosen series.
    FinishDuePostings();
    invoicing::TFormNOTA::CreateForSeries(serieId)->ShowModal();
}

// The point of sale of a consumer-receipt series.
inline void OpenPointOfSale(TFormMenu&, int serieId) {
    // A sale window counts as opening the notes too, so the due postings also come first here.
    FinishDuePostings();
    pos::TFormPDV::CreateForSeries(serieId)->ShowModal();
}

// The manifest windows open without the due postings step, which belongs to the windows that work
// on notes.
inline void OpenManifestForm(TFormMenu&, int serieId) {
    manifest::TFormManifesto form(serieId);
    form.ShowModal();
}

// The manifest search of a series: 0 cancel, 1 close, 2 view/print, 3 add a driver.
template <int Mode>
void OpenManifestSearch(TFormMenu&, int serieId) {
    manifest::TFormSelecionaManifesto form(serieId);
    // These numbers are not those of OpenNoteSearch: 0 cancels a manifest here, while 0 consults a
    // note there. A new row in kSeriesMenus must take its number from the list of its own
    // template.
    form.SetActionMode(Mode);
    form.ShowModal();
}

// The rows below take their category from these constants, so actions meant for one page share
// exactly one text. The key in the text is the one that selects the page, which is why the rows
// leave their own shortcut empty.
inline constexpr const char* kF1 = "F1 - Tabelas e Cadastros";
inline constexpr const char* kF2 = "F2 - Compras";
inline constexpr const char* kF3 = "F3 - Estoque";
inline constexpr const char* kF4 = "F4 - Operacional";
inline constexpr const char* kF5 = "F5 - Nota Fiscal Eletrônica";
// A category of its own beside F5, not a level below it: the rows name one category each, and the
// manifest actions name this one.
inline constexpr const char* kF51 = "F5.1 - Manifesto de Documentos Fiscais";
inline constexpr const char* kF6 = "F6 - Relatórios";
inline constexpr const char* kF7 = "F7 - Utilitarios";
inline constexpr const char* kF8 = "F8 - Configurações";
inline constexpr const char* kEnd = "Encerrar";

using enum AfterAction;

// name, caption, category, image, shortcut, what it opens, run, after, series pop-up
inline constexpr MenuAction kActions[] = {
    {"ActionPESSOA", "Cadastro Geral", kF1, 29, "", "TFormPESSOA", &Open<registry::TFormPESSOA>},
    {"ActionCONTAS", "Contas a Pagar e Receber", kF1, 15, "", "TFormCONTAS", &Open<operations::TFormCONTAS>, RemittanceNotice},
    {"ActionTabBanco", "Bancos", kF1, 43, "", "TFormBanco", &Open<operations::TFormBanco>},
    {"ActionTabCidades", "Cidades", kF1, 33, "", "TFormCIDADE", &Open<registry::TFormCIDADE>},
    {"ActionTabAliquotas", "ICMS Alíquotas internas", kF1, -1, "", "TFormAliquota", &Open<registry::TFormAliquota>},
    {"ActionTabAliquotaUFDest", "ICMS Alíquotas para outras UF (interestadual)", kF1, -1, "", "TFormAliquotaUFDest",
     &Open<registry::TFormAliquotaUFDest>},
    {"ActionTabEstoqueMarca", "Estoque - Distribuidores / Marcas", kF1, -1, "", "TFormEstoqueMarca", &Open<registry::TFormEstoqueMarca>},
    {"ActionTabEstoqueGrupo", "Estoque - Grupos de Itens", kF1, -1, "", "TFormEstoqueGrupo", &Open<registry::TFormEstoqueGrupo>},
    {"ActionTabEstoqueLocal", "Estoque - Locais", kF1, -1, "", "TFormEstoqueLocal", &Open<registry::TFormEstoqueLocal>},
    {"ActionTabUnidade", "Estoque - Unidades de Medida", kF1, -1, "", "TFormUnidadeMedida", &Open<registry::TFormUnidadeMedida>},
    {"ActionTabICMSSNAliqCredito", "Faturamento - Aproveitamento de Crédito de ICMS (Simples Nacional)", kF1, -1, "",
     "TFormICMSSNAliqCredito", &Open<registry::TFormICMSSNAliqCredito>},
    {"ActionTabNCMMonofasico", "Faturamento - NCM com Regime Monofásico", kF1, -1, "", "TFormNCMMonofasico", &Open<registry::TFormNCMMonofasico>},
    {"ActionTabFormaPagamento", "Faturamento - Formas de Pagamento (dinheiro, cartão)", kF1, -1, "",
     "TFormFormaPagamento", &Open<registry::TFormFormaPagamento>},
    {"ActionTabCFOP", "Faturamento - CFOP / Naturezas de Operação", kF1, -1, "", "TFormCFOP", &Open<registry::TFormCFOP>},
    {"ActionTabSerie", "Faturamento - Modelos, Séries e Números Emitidos", kF1, -1, "", "TFormSerie",
     &Open<registry::TFormSerie>, SeriesMenus},
    {"ActionTabPrazo", "Faturamento - Prazos de Parcelamento", kF1, -1, "", "TFormPrazoParcelamento", &Open<registry::TFormPrazoParcelamento>},
    {"ActionTabObsNota", "Faturamento - Observações para Nota Fiscal Eletrônica", kF1, -1, "", "TFormObsNota",
     &Open<invoicing::TFormObsNota>},
    {"ActionAbrirXML", "Importar Arquivo XML...", kF2, 17, "", "purchase NF-e XML import", &ImportPurchaseXml},
    {"ActionNotasDestinadasParaMeuDoc", "Notas destinadas para meu CNPJ/CPF", kF2, 31, "", "TFormManifestacaoDFe",
     &Open<invoicing::TFormManifestacaoDFe>},
    {"ActionEstoqueItem", "Itens do Estoque", kF3, 27, "", "TFormEstoqueItem", &Open<registry::TFormEstoqueItem>},
    {"ActionEstoqueMovimento", "Movimentos do Estoque", kF3, 16, "", "TFormEstoqueMovimento", &Open<operations::TFormEstoqueMovimento>},
    {"ActionEstoqueEtiqueta", "Etiquetas - Papel A4", kF3, 9, "", "TFormEstoqueEtiqueta",
     &Open<operations::TFormEstoqueEtiqueta>},
    {"ActionEstoqueArqBalanca", "Arquivo para Balança", kF3, 22, "", "scale items file",
     &InWindow<app::ActionEstoqueArqBalancaExecute>},
    {"ActionPEDIDO", "Pedido / Orçamento / Pré-venda", kF4, 18, "", "TFormPEDIDOPDV", &Open<pos::TFormPEDIDOPDV>},
    {"ActionOrdemServico", "Ordem de Serviço", kF4, 32, "", "TFormOrdemServico", &Open<operations::TFormOrdemServico>},
    {"ActionNFeEmitir", "Emitir NF-e modelo 55", kF5, 31, "", "series menu", nullptr, None, "PopupMenuNFE"},
    {"ActionNFCeEmitir", "PDV - NFC-e modelo 65", kF5, 30, "", "series menu", nullptr, None, "PopupMenuPDV"},
    {"ActionNFeCancelar", "Cancelar NF-e", kF5, 3, "", "series menu", nullptr, None, "PopupMenuNFECancelar"},
    {"ActionNFeCartaDeCorrecao", "NF-e Carta de Correção", kF5, 1, "", "series menu", nullptr, None,
     "PopupMenuNFECartaCorrecao"},
    {"ActionNFeImprimirDANFe", "Imprimir DANF-e", kF5, 9, "", "series menu", nullptr, None,
     "PopupMenuNFEImprimirDANFe"},
    {"ActionMDFeVeiculos", "Veículos", kF51, 39, "", "TFormVeiculo", &Open<registry::TFormVeiculo>},
    // the action has no operation
    {"ActionMDFePercursoInterest", "Percursos Interestaduais", kF51, 33, "", "", nullptr},
    {"ActionMDFeEmitir", "Emitir MDF-e modelo 58", kF51, 40, "", "series menu", nullptr, None, "PopupMenuMDFeEmitir"},
    {"ActionMDFeEncerrar", "Encerrar MDF-e", kF51, 8, "", "series menu", nullptr, None, "PopupMenuMDFeEncerrar"},
    {"ActionMDFeCancelar", "Cancelar MDF-e", kF51, 3, "", "series menu", nullptr, None, "PopupMenuMDFeCancelar"},
    {"ActionMDFeImprimir", "Imprimir MDF-e", kF51, 9, "", "series menu", nullptr, None, "PopupMenuMDFeImprimir"},
    {"ActionMDFeIncluirCondutor", "Incluir Condutor", kF51, 29, "", "series menu", nullptr, None,
     "PopupMenuMDFeIncluirCondutor"},
    {"ActionRelatContas1", "Relatório de Contas a Pagar e Receber", kF6, 9, "", "TFormRelatContas1",
     &Open<operations::TFormRelatContas1>},
    {"ActionRelatEstoque1", "Relatório do Estoque", kF6, 9, "", "TFormRelatEstoque1",
     &Open<operations::TFormRelatEstoque1>},
    {"ActionRelatNotas1", "Relatório de Notas Fiscais", kF6, 9, "", "TFormRelatNotas1",
     &OpenOnData<operations::TFormRelatNotas1>},
    {"ActionRelatNotas2", "Relatório Totalizador de Notas Fiscais", kF6, 9, "", "TFormRelatNotas2",
     &OpenOnData<operations::TFormRelatNotas2>},
    {"ActionUtilSPED1", "SPED (EFD ICMS IPI)", kF6, 18, "", "TFormSPED1", &OpenOnData<sped::screens::TFormSPED1>},
    {"ActionUtilSPED2", "SPED (EFD Contribuições)", kF6, 18, "", "TFormSPED2", &OpenOnData<sped::screens::TFormSPED2>},
    {"ActionUtilStatusServicoNFe", "Status Serviço - NF-e modelo 55", kF7, 31, "", "TDM_DFE.ShowNFeServiceStatus",
     &ShowNFeServiceStatus},
    {"ActionUtilStatusServicoNFCe", "Status Serviço - NFC-e modelo 65", kF7, 31, "", "TDM_DFE.ShowNFCeServiceStatus",
     &ShowNFCeServiceStatus},
    {"ActionUtilBackup", "Cópia de Segurança (Backup)", kF7, 22, "", "interactive backup", &InWindow<app::ActionUtilBackupExecute>},
    {"ActionUtilBackupRestaura", "Restaurar Backup", kF7, -1, "", "restore", &InWindow<app::ActionUtilBackupRestauraExecute>},
    // The main menu that holds the script runner is never shown: without this action nobody could reach it.
    {"ActionUtilScriptSQL", "Executar arquivo Script SQL", kF7, 22, "", "the SQL-script runner",
     &InWindow<app::MenuItem40Click>},
    {"ActionUtilImportarXML", "Importar arquivos XML", kF7, 18, "", "TFormAssistImportarXML",
     &Open<invoicing::TFormAssistImportarXML>},
    {"ActionUtilEnviarEmailXML", "Enviar arquivos XML por E-mail", kF7, 36, "", "TFormEnviarEmailXML",
     &Open<invoicing::TFormEnviarEmailXML>},
    {"ActionUtilDANFEXML", "Imprimir DANFe selecionando XML", kF7, -1, "", "DANFE of an XML file",
     &PrintDANFEFromXml},
    {"ActionConfigSMTP", "E-mail / SMTP", kF8, 20, "", "TFormConfigEmail", &Open<app::TFormConfigEmail>},
    {"ActionConfigDA", "Impressão Pedidos", kF8, 20, "", "TFormConfigImpressao", &Open<app::TFormConfigImpressao>},
    {"ActionConfigPastasXML", "Pastas de arquivos XML", kF8, 20, "", "TFormConfigArquivosXML",
     &Open<app::TFormConfigArquivosXML>},
    {"ActionConfigWS", "Ambiente Autorizador / WebServices", kF8, 20, "", "TFormConfigWebservice",
     &Open<app::TFormConfigWebservice>, EnvironmentNotice},
    {"ActionConfigEmailDANFe", "E-mail / DANFe", kF8, 20, "", "TFormConfigEmailDanfe", &OpenEmailTemplate},
    {"ActionConfigCD", "Certificado Digital", kF8, 20, "", "TFormConfigCertificadoDigital", &OpenCertificateSettings},
    {"ActionConfigDANFe", "Impressão DANFe", kF8, 20, "", "TFormConfigImpressaoDANFe",
     &Open<invoicing::TFormConfigImpressaoDANFe>},
    {"ActionConfigDANFCe", "Impressão DANFCe", kF8, 20, "", "TFormConfigImpressaoDANFCe",
     &Open<invoicing::TFormConfigImpressaoDANFCe>},
    {"ActionBoleto", "Boletos bancários", kF1, 43, "", "TFormBoletoRemessa", &Open<boleto::TFormBoletoRemessa>,
     RemittanceNotice},
    {"ActionCaixa", "Livro Caixa", kF1, 45, "", "TFormCaixa", &Open<operations::TFormCaixa>},
    {"ActionSOBRE", "Sobre o Sistema", kEnd, 6, "", "the maker's web page", &OpenMakerPage},
    {"ActionSAIR", "Sair...", kEnd, 5, "", "closes the main window", &CloseMainWindow},
};

// What the items of each series menu open, with the SERIE.ID of the item.
inline constexpr SeriesMenuDef kSeriesMenus[] = {
    {"PopupMenuNFE", &OpenNoteWindow},
    {"PopupMenuPDV", &OpenPointOfSale},
    {"PopupMenuNFECancelar", &OpenNoteSearch<1>},
    {"PopupMenuNFECartaCorrecao", &OpenNoteSearch<2>},
    {"PopupMenuNFEImprimirDANFe", &OpenNoteSearch<0>},
    {"PopupMenuMDFeEmitir", &OpenManifestForm},
    {"PopupMenuMDFeCancelar", &OpenManifestSearch<0>},
    {"PopupMenuMDFeEncerrar", &OpenManifestSearch<1>},
    {"PopupMenuMDFeImprimir", &OpenManifestSearch<2>},
    {"PopupMenuMDFeIncluirCondutor", &OpenManifestSearch<3>},
};

// The spans point into the two constant tables and copy nothing; the tables live as long as the
// program, so the result may be kept. A series action is tied to its menu by text alone.
// ActionNFeCancelar, for example, has a null Run and names "PopupMenuNFECancelar", whose row holds
// OpenNoteSearch<1>; picking the series with ID 7 calls it with 7. A renamed pop-up must therefore
// change in both tables. ActionMDFePercursoInterest has neither a Run nor a series menu, so it
// stays disabled.
inline MenuDefinition Definition() { return {kActions, kSeriesMenus, &ImportDroppedPurchaseXml}; }

}  // namespace qk::shell::menu
