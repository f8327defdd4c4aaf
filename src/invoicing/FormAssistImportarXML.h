#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qk {
class TQkNFe;
}
namespace qk::registry {
class TFormEstoqueItem;
class TFormPESSOA;
}  // namespace qk::registry

namespace qk::invoicing {

// "Assistente para Importar Dados de Arquivos XML": a folder of NF-e and
// NFC-e files read to register their customers or suppliers and their
// products (optionally with the quantities as opening stock). New persons and
// products wait in the registration forms, where the user saves them.
class TFormAssistImportarXML : public ui::Form {
public:
    TFormAssistImportarXML();
    ~TFormAssistImportarXML() override;

    QCheckBox* CheckBoxPESSOADESTINATARIO = nullptr;
    QCheckBox* CheckBoxPESSOAEMITENTES = nullptr;
    QCheckBox* CheckBoxITEM = nullptr;
    QCheckBox* CheckBoxITEM_QTDE = nullptr;
    QCheckBox* CheckBoxITEM_SEQUENCIA_CODIGO = nullptr;
    QLineEdit* edtPathXML = nullptr;
    QToolButton* sbPathXML = nullptr;
    QLabel* LabelINFO = nullptr;
    QLabel* LabelINFO1 = nullptr;
    QLabel* LabelINFO2 = nullptr;
    QPushButton* BTNDICADESTINATARIO = nullptr;
    QPushButton* BTNDICAEMITENTE = nullptr;
    QPushButton* BTNIMPORTAR = nullptr;
    QPushButton* BTNCANCELAR = nullptr;

    void sbPathXMLClick();
    void BTNDICADESTINATARIOClick();
    void BTNDICAEMITENTEClick();
    void BTNIMPORTARClick();

    // The registration forms shown with what the run collected; true for OK.
    // Replaceable so that a test saves them.
    std::function<bool(registry::TFormPESSOA&)> RunPersonForm;
    std::function<bool(registry::TFormEstoqueItem&)> RunItemForm;

    // The files of the folder, "*.xml" in any case, by name.
    static std::vector<std::string> XmlFiles(const std::string& folder);
    // Files of the last run that could not be read as NF-e.
    std::vector<std::string> Unreadable;

private:
    class Run;
    std::unique_ptr<TQkNFe> QkNFe1;
};

}  // namespace qk::invoicing
