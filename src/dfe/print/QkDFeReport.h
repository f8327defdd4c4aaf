#pragma once
// The base of every fiscal-document printer (DANFE, DANFCe, DAMDFE): the
// settings all of them share and the formatting of quantities and unit
// values. It prints nothing itself; its descendants hold the entry points.

#include <string>
#include <string_view>

#include "dfe/runtime/pcnConversao.h"

namespace qk {

// Decimals of quantities and unit values: a count of places or a mask.
class TCasasDecimais {
public:
    TDetFormato Formato = tdetInteger;
    int qCom() const { return qCom_; }
    void setqCom(int value);  // clamped to 0..4
    int vUnCom() const { return vUnCom_; }
    void setvUnCom(int value);  // clamped to 0..10
    std::string MaskqCom = ",0.00";
    std::string MaskvUnCom = ",0.00";

private:
    int qCom_ = 2;
    int vUnCom_ = 2;
};

// Where an expanded logo is placed in the issuer block.
class TExpandeLogoMarcaConfig {
public:
    int Altura = 0;
    int Esquerda = 0;
    int Topo = 0;
    int Largura = 0;
    bool Dimensionar = false;
    bool Esticar = true;
};

class TQkDFeReport {
public:
    TQkDFeReport() = default;
    virtual ~TQkDFeReport() = default;
    TQkDFeReport(const TQkDFeReport&) = delete;
    TQkDFeReport& operator=(const TQkDFeReport&) = delete;

    std::string Impressora;  // empty: the current printer
    // The next PDF's file name; a folder in it goes to PathPDF, ".pdf" is
    // added when it has no extension, and an empty text changes nothing.
    const std::string& NomeDocumento() const { return nomeDocumento_; }
    void setNomeDocumento(std::string_view value);
    int NumCopias() const { return numCopias_; }
    void setNumCopias(int value);  // a negative count is ignored
    bool MostraPreview = true;
    bool MostraSetup = false;
    bool MostraStatus = true;
    // The folder of PDF files, with a trailing "/": the program folder +
    // "pdf" when none is set, plus the document's sub-folder when
    // UsaSeparadorPathPDF. A value with a file name in it sets NomeDocumento.
    std::string PathPDF();
    void setPathPDF(std::string_view value);
    // The file(s) of the last PDF export, joined by CR LF.
    const std::string& ArquivoPDF() const { return arquivoPDF_; }
    bool UsaSeparadorPathPDF = false;
    std::string Logo;  // a file name, or the image bytes themselves
    std::string Sistema = "Automação e Gestão Comercial QK52";
    std::string Usuario;
    std::string Fax;
    std::string Site;
    std::string Email;
    double MargemInferior = 8.0;  // millimetres
    double MargemSuperior = 8.0;
    double MargemEsquerda = 6.0;
    double MargemDireita = 5.1;
    bool ExpandeLogoMarca = false;
    TExpandeLogoMarcaConfig ExpandeLogoMarcaConfig;
    TCasasDecimais CasasDecimais;
    bool AlterarEscalaPadrao = false;
    int NovaEscala = 96;  // dots per inch
    bool FormularioContinuo = false;
    // CNPJ and CPF printed as asterisks, as a presentation of the program shows them.
    bool MascararDocumentos = false;

    // The sub-folder rule of PathPDF; the base keeps the folder.
    virtual std::string BuildPDFSubPath(const std::string& folder) { return folder; }
    // With decimals only for a fractional part above zero, unless forced.
    virtual std::string FormatQuantity(double value, bool forceDecimals);
    virtual std::string FormatUnitValue(double value);

protected:
    std::string arquivoPDF_;

private:
    std::string nomeDocumento_;
    int numCopias_ = 1;
    std::string pathPDF_;
};

}  // namespace qk
