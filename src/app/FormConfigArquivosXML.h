#pragma once
#include <string>

#include "app/FormBaseConfig.h"

class QCheckBox;
class QToolButton;

namespace qk::app {

// "Configurar Pastas de arquivos XML": where the fiscal XML files, PDFs, logs
// and schemas live and how they are split (ConfigPath.ini).
class TFormConfigArquivosXML : public TFormBaseConfig {
public:
    explicit TFormConfigArquivosXML(std::string basePath = {});

    QLineEdit *edtPathXMLDown, *edtPathDFe, *edtPathEvento, *edtPathInu, *edtPathXML, *edtPathSchemasNFe,
        *edtPathSchemasMDFe, *edtPathSchemasCTe, *edtPathPDF, *edtPathLogs;
    QToolButton *sbPathXMLDown, *sbPathDFe, *sbPathEvento, *sbPathInu, *sbPathXML, *sbPathSchemasNFe,
        *sbPathSchemasMDFe, *sbPathSchemasCTe, *sbPathPDF, *sbPathSalvar;
    QCheckBox *cbxSalvarArquivos, *cbxPastaMensal, *cbxAdicionaLiteral, *cbxEmissaoPathNFe, *cbxSalvaPathEvento,
        *cbxSepararPorCNPJ, *cbxSepararPorModelo, *cbxSalvarDFesProcessados, *cbxSalvarGeral;

    void UpdateFolderOptions();
    void cbxPastaMensalClick();

protected:
    void FormShow() override;

private:
    std::string basePath_;
};

}  // namespace qk::app
