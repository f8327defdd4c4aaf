#pragma once
// The boleto printer base: print settings, the two-way link with the boleto
// component, default file names, the bank logo and the export operations.
// A concrete printer draws through the two Imprimir operations.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

class QImage;

namespace qk::boleto {

class TQkBoleto;
class TQkTitulo;

enum class TQkBolLayOut {
    lPadrao, lCarne, lFatura, lPadraoEntrega, lReciboTopo, lPadraoEntrega2, lFaturaDetal, lTermica80mm,
    lPadraoPIX, lPrestaServicos
};
enum class TQkBoletoFCFiltro { fiNenhum, fiPDF, fiHTML, fiJPG };

using TQkBoletoFCOnObterLogo = std::function<void(QImage& picture, int numeroBanco)>;

class TQkBoletoFCClass {
public:
    TQkBoletoFCClass();
    virtual ~TQkBoletoFCClass();
    TQkBoletoFCClass(const TQkBoletoFCClass&) = delete;
    TQkBoletoFCClass& operator=(const TQkBoletoFCClass&) = delete;

    TQkBoleto* QkBoleto() const { return boleto_; }
    void SetQkBoleto(TQkBoleto* b);

    TQkBolLayOut LayOut = TQkBolLayOut::lPadrao;
    TQkBoletoFCFiltro Filtro = TQkBoletoFCFiltro::fiNenhum;
    bool MostrarPreview = true;
    bool MostrarSetup = true;
    bool MostrarProgresso = true;
    std::string PrinterName;
    bool CalcularNomeArquivoPDFIndividual = true;
    std::string PdfSenha;  // kept as a setting; no output is protected with it
    std::string SoftwareHouse;
    std::string TituloPreview;
    bool AlterarEscalaPadrao = false;
    int NovaEscala = 96;
    TQkBoletoFCOnObterLogo OnObterLogo;
    // The program folder that default names and the logo folder sit in
    // (the running program's folder when empty).
    std::filesystem::path PastaAplicacao;

    int NumCopias() const { return numCopias_; }
    void SetNumCopias(int v) { numCopias_ = v <= 0 ? 1 : v; }
    std::string DirLogo();
    void SetDirLogo(const std::string& v);
    std::string NomeArquivo();
    void SetNomeArquivo(const std::string& v);
    int SingleTitleIndex() const { return singleTitleIndex_; }

    std::string BankLogoFileName();
    void LoadBankLogo(QImage& picture, int numeroBanco);
    std::string IndividualPdfFileName(const std::string& baseName, int titleIndex) const;
    std::string ReportTitle() const;
    // The print job's name, which a PDF saved from the preview takes: the bank
    // and the document number of the boleto, or the first and last numbers
    // of several, so that each document saved gets a name of its own.
    std::string JobTitle() const;
    std::string AceiteText(const TQkTitulo& t) const;

    virtual void Imprimir();
    virtual void Imprimir(std::ostream* stream);
    void GerarPDF();
    void GerarPDF(int titleIndex);
    void GerarPDF(std::ostream* stream);
    void GerarPDF(int titleIndex, std::ostream* stream);
    void GerarHTML();
    void GerarJPG();

protected:
    std::string AppFolder() const;  // with its trailing separator

private:
    friend class TQkBoleto;
    void Export(TQkBoletoFCFiltro filtro, const char* extension);
    // Runs with only that title, the index given back afterwards.
    void ForTitle(int titleIndex, const std::function<void()>& run);
    TQkBoleto* boleto_ = nullptr;
    int numCopias_ = 1;
    int singleTitleIndex_ = -1;
    std::string nomeArquivo_, nomeArquivoCache_, dirLogo_;
};

}  // namespace qk::boleto
