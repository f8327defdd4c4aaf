#pragma once
// The NF-e / NFC-e writer: one TNFe in, the layout XML text and the list of
// alerts out (both in Gerador). It composes the access key and Id, writes the
// document frame and one group after another in the layout's order.

#include <initializer_list>
#include <string>
#include <string_view>

#include "dfe/nfe/NFe.h"
#include "dfe/runtime/DocumentWriter.h"

namespace qk {

class TNFeW : public TDocumentWriter {
public:
    // The NF-e writer's own options (not those of the text writer).
    class TGeradorOpcoes {
    public:
        bool GerarTagIPIparaNaoTributado = true;
        bool GerarTXTSimultaneamente = false;
        bool NormatizarMunicipios = false;
        TpcnTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
        std::string PathArquivoMunicipios;
        bool ValidarInscricoes = false;
        bool ValidarListaServicos = false;
        bool CamposFatObrigatorios = true;
        TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;
    };

    explicit TNFeW(TNFe& nfe);

    TNFe& NFe;  // not owned
    TGeradorOpcoes Opcoes;
    int IdCSRT = 0;
    std::string CSRT;

    // Writes the whole document; true when no alert was recorded. Also sets
    // infNFe.Id, Ide.cNF and Ide.cDV from the key.
    bool GenerateXml();
    // The protNFe of the note's protocol: the authority's text as it came, or
    // one written from its values.
    std::string ProtNFeXml();

    const std::string& Chave() const { return chave_; }

    // The inner ICMS group name after "ICMS" for a CST of the normal regime.
    std::string CSTICMSToGroupSuffix(TpcnCSTIcms cst) const;
    bool IsTag938Forced() const;
    static bool IsValidAnvisaCode(std::string_view code);
    // Any of the amounts above zero: "filled" in the layout's rules.
    static bool AnyFilled(std::initializer_list<Money> values);

private:
    // --- frame and parties
    void WriteIde();
    void WriteNFref();
    void WriteRefNFe(int i);
    void WriteRefNF(int i);
    void WriteRefNFP(int i);
    void WriteRefCTe(int i);
    void WriteRefECF(int i);
    void WriteEmit();
    void WriteEnderEmit();
    void WriteAvulsa();
    void WriteDest();
    std::string WriteEnderDest();
    void WriteRetirada();
    void WriteEntrega();
    void WriteLocal(const TLocal& local, bool retirada);
    void WriteAutXML();
    void WriteInfNFeSupl();
    void WriteSignature();
    void WriteProtNFe();
    // Brazilian addresses keep their municipality; foreign ones become the
    // exterior code, name and state.
    void ResolveMunicipality(std::string& uf, std::string& name, int code, std::string_view givenName,
                             std::string_view givenUF, int countryCode, int& outCode) const;

    // --- items
    void WriteDet();
    void WriteProd(int i);
    void WriteNVE(int i);
    void WriteDI(int i);
    void WriteAdi(int i, int di);
    void WriteDetExport(int i);
    void WriteRastro(int i);
    void WriteVeicProd(int i);
    void WriteMed(int i);
    void WriteArma(int i);
    void WriteComb(int i);
    void WriteCIDE(int i);
    void WriteEncerrante(int i);
    void WriteICMSComb(int i);
    void WriteICMSInter(int i);
    void WriteICMSCons(int i);
    void WriteImposto(int i);

    // --- item taxes
    void WriteICMS(int i);
    void WriteIPI(int i);
    void WriteII(int i);
    void WritePIS(int i);
    void WritePISST(int i);
    void WriteCOFINS(int i);
    void WriteCOFINSST(int i);
    void WriteISSQN(int i);
    void WriteICMSUFDest(int i);
    void WriteImpostoDevol(int i);
    void WriteObsItem(int i);
    // One observation group with its xCampo attribute (items and infAdic).
    void WriteObservation(const TobsItem& obs, std::string_view tag, std::string_view groupId,
                          std::string_view alertId, std::string_view textId);

    // --- totals, transport, billing, payment and closing groups
    void WriteTotal();
    void WriteICMSTot();
    void WriteISSQNtot();
    void WriteRetTrib();
    void WriteTransp();
    void WriteTransporta();
    void WriteRetTransp();
    void WriteVeicTransp();
    void WriteReboque();
    void WriteVeiculo(const TVeiculo& v, std::string_view group, std::string_view groupId, int firstId);
    void WriteVol();
    void WriteLacres(int vol);
    void WriteCobr();
    void WriteFat();
    void WriteDup();
    void WritePag();
    void WriteInfIntermed();
    void WriteInfAdic();
    void WriteObsCont();
    void WriteObsFisco();
    void WriteProcRef();
    void WriteExporta();
    void WriteCompra();
    void WriteCana();
    void WriteForDia();
    void WriteDeduc();
    void WriteInfRespTec();

    // A date-time with the UTC offset of the issuer's state ("" when not set).
    std::string DateTimeWithZone(const DateTime& when, std::string_view offset = {}) const {
        return TDocumentWriter::DateTimeWithZone(when, NFe.Ide.cUF, offset);
    }
    bool From(double version) const { return NFe.infNFe.GetVersao() >= version - 1e-9; }
    // Rates: 4 places from layout 3.10, else 2.
    TipoCampo RateType() const { return quatroDecimais_ ? TipoCampo::Dec4 : TipoCampo::Dec2; }
    int RateMax() const { return quatroDecimais_ ? 7 : 5; }
    std::string UFOfIssuer() const;

    bool quatroDecimais_ = false;
    std::string versaoTexto_;
    std::string chave_;
};

}  // namespace qk
