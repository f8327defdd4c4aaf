#pragma once
// The boleto component: the beneficiary, the bank holder and the titles; it
// writes remittance files and reads return files through the bank layout.

#include "boleto/Banco.h"
#include "boleto/RemessaDados.h"
#include "boleto/Titulo.h"
#include "boleto/WebService.h"
#include "platform/file/ReplacingFile.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qk::boleto {

class TQkBoletoFCClass;

class TQkBoleto {
public:
    TQkBoleto();
    ~TQkBoleto();
    TQkBoleto(const TQkBoleto&) = delete;
    TQkBoleto& operator=(const TQkBoleto&) = delete;

    TQkBanco& Banco() { return *banco_; }
    const TQkBanco& Banco() const { return *banco_; }
    TQkCedente& Cedente() { return *cedente_; }
    TQkConfiguracoes& Configuracoes() { return *configuracoes_; }
    TListaRetEnvio ListaRetornoWeb;
    const TQkCedente& Cedente() const { return *cedente_; }

    std::vector<std::unique_ptr<TQkTitulo>>& ListadeBoletos() { return titulos_; }
    const std::vector<std::unique_ptr<TQkTitulo>>& ListadeBoletos() const { return titulos_; }
    TQkTitulo& AddNewTitulo();

    TQkLayoutRemessa LayoutRemessa = TQkLayoutRemessa::c400;
    std::string NomeArqRemessa;
    std::filesystem::path DirArqRemessa;
    std::string PrefixArqRemessa;
    int NumeroArquivo = 0;
    DateTime DataArquivo;
    std::string NomeArqRetorno;
    std::filesystem::path DirArqRetorno;
    DateTime DataCreditoLanc;
    bool LeCedenteRetorno = false;
    bool LerNossoNumeroCompleto = false;
    bool ImprimirMensagemPadrao = true;
    bool RemoveAcentosArqRemessa = false;
    bool Homologacao = false;

    void CheckRequiredData() const;
    // The clock of the records: the moment a file is written, one for all its
    // records; a fixed instant when one is set (tests), empty to go back.
    DateTime Agora() const;
    void FixarRelogio(DateTime agora) { relogio_ = agora; }
    DateTime RelogioFixo() const { return relogio_; }
    // Writes the remittance file and returns its path. The file appears only
    // whole, and an existing file is never replaced.
    std::filesystem::path GerarRemessa(int numeroRemessa);
    // Builds the remittance text into the stream and returns the file path.
    std::filesystem::path WriteRemittance(int numeroRemessa, std::ostream& out);
    // Reads a return file (CNAB 400 or 240 by its line length) in place of the
    // titles; a file larger than `limite` bytes is refused unread.
    void LerRetorno(const std::filesystem::path& arquivo, std::uintmax_t limite = kReturnFileLimit);
    // The layout of the file at hand: a return's own while it is read (by its
    // width), else the one the component writes.
    TQkLayoutRemessa LayoutDoArquivo() const { return lendo_.value_or(LayoutRemessa); }

    // The printer linked both ways: setting one side sets the other.
    TQkBoletoFCClass* QkBoletoFC() const { return printer_; }
    void SetQkBoletoFC(TQkBoletoFCClass* p);
    void Imprimir();
    void GerarPDF();

    // The bank's settings as the remittance's row saved them, where the boleto was set from one
    // (`ConfigureBoleto`): what the engine's check reads before every output.
    const std::optional<RemessaDados>& DadosDoBanco() const { return dadosDoBanco_; }
    void GuardarDadosDoBanco(RemessaDados r) { dadosDoBanco_ = std::move(r); }

    // The standard instruction sentences of one title, appended to `linhas`.
    void AddStandardInstructions(const TQkTitulo& t, std::vector<std::string>& linhas) const;

private:
    // The remittance's path, asked before any record is written.
    std::filesystem::path NomeRemessa(int numeroRemessa);
    // The remittance's records, each ended by CR LF, straight into `out`.
    void WriteRecords(int numeroRemessa, std::ostream& out);

    friend class TQkBoletoFCClass;
    TQkBoletoFCClass* printer_ = nullptr;
    std::unique_ptr<TQkCedente> cedente_;
    std::unique_ptr<TQkBanco> banco_;
    std::unique_ptr<TQkConfiguracoes> configuracoes_;
    std::vector<std::unique_ptr<TQkTitulo>> titulos_;
    DateTime relogio_;
    std::optional<TQkLayoutRemessa> lendo_; // the layout of the return being read
    std::optional<RemessaDados> dadosDoBanco_;
};

// Sets the bank from CODIGO_BACEN, then the beneficiary from the row, its values trimmed, and keeps
// the row for the check. The beneficiary code is CEDENTE_CODIGO, the account number where it is empty
// and the bank's layout asks none;
// the modalidade is "1" where the bank may go without one, and the layout the bank's first, when their
// columns are empty.
void ConfigureBoleto(TQkBoleto& boleto, const RemessaDados& r);
// The settings a boleto set by code holds, as the remittance's data, from its beneficiary and layout.
RemessaDados DadosDoBoleto(const TQkBoleto& boleto);

// The check of the values a boleto holds, as the engine makes it of every barcode, printed box and
// record before it leaves, whoever set them: the digits and widths of what the beneficiary carries (the
// form's words for a value its bank would cut); what is missing the beneficiary's check refuses. It
// throws naming the title, the setting, the bank's width and where to correct it.
void ChecaDadosDoBanco(const TQkBoleto& boleto, const TQkTitulo& t, Correcao correcao = Correcao::NosTitulos);

} // namespace qk::boleto
