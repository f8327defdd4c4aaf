#pragma once
// The options of the A4 DANFE and of the NFC-e receipt, and the texts the
// A4 layouts share: specific product details, the item's tax line, the
// referenced documents, the contingency statement and the additional data.

#include <cstdint>
#include <string>

#include "dfe/print/QkDFeDANFeReport.h"

namespace qk {

// The other option types live with the code tables (pcnConversao.h).
enum TpcnInformacoesDePagamento : std::uint8_t { eipNunca, eipAdicionais, eipQuadro };

enum TDetVeiculo : std::uint8_t {
    dv_tpOp, dv_chassi, dv_cCor, dv_xCor, dv_pot, dv_cilin, dv_pesoL, dv_pesoB, dv_nSerie, dv_tpComb, dv_nMotor, dv_CMT,
    dv_dist, dv_anoMod, dv_anoFab, dv_tpPint, dv_tpVeic, dv_espVeic, dv_VIN, dv_condVeic, dv_cMod, dv_cCorDENATRAN,
    dv_lota, dv_tpRest
};
enum TDetMedicamento : std::uint8_t { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
enum TDetArmamento : std::uint8_t { da_tpArma, da_nSerie, da_nCano, da_descr };
enum TDetCombustivel : std::uint8_t {
    dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE
};
enum TDetRastro : std::uint8_t { dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg };

// A set of an enumeration, one bit per value in the enumeration's order.
template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values) {
        for (E v : values) bits_ |= Bit(v);
    }
    static constexpr TSet All(int count) { TSet s; s.bits_ = count >= 32 ? ~0u : (1u << count) - 1; return s; }
    constexpr bool Has(E v) const { return bits_ & Bit(v); }
    constexpr bool Empty() const { return bits_ == 0; }
    void Include(E v) { bits_ |= Bit(v); }
    void Exclude(E v) { bits_ &= ~Bit(v); }
    constexpr bool operator==(const TSet&) const = default;

private:
    static constexpr std::uint32_t Bit(E v) { return 1u << unsigned(v); }
    std::uint32_t bits_ = 0;
};

class TQkNFeDANFEClass : public TQkDFeDANFeReport {
public:
    TImprimirUnidQtdeValor ImprimeValor = iuComercial;
    bool ImprimeDescPorPercentual = false;
    bool ImprimeDetalhamentoEspecifico = true;
    TpcnImprimeDescAcrescItem ImprimeDescAcrescItem = idaiSempre;
    TPosRecibo PosCanhoto = prCabecalho;
    TPosReciboLayout PosCanhotoLayout = prlPadrao;
    bool ExibeResumoCanhoto = true;
    std::string TextoResumoCanhoto;
    bool ExibeCampoFatura = true;
    bool ExibeDadosISSQN = false;
    bool ExibeDadosDocReferenciados = true;
    TSet<TDetVeiculo> DetVeiculos{dv_chassi, dv_xCor, dv_nSerie, dv_tpComb, dv_nMotor, dv_anoMod, dv_anoFab};
    TSet<TDetMedicamento> DetMedicamentos = TSet<TDetMedicamento>::All(5);
    TSet<TDetArmamento> DetArmamentos = TSet<TDetArmamento>::All(4);
    TSet<TDetCombustivel> DetCombustiveis = TSet<TDetCombustivel>::All(8);
    TSet<TDetRastro> DetRastros = TSet<TDetRastro>::All(5);
    TpcnPercentualTributos TributosPercentual() const { return tributosPercentual_; }
    // Any choice but the personalised one resets the personalised value.
    void setTributosPercentual(TpcnPercentualTributos value);
    double TributosPercentualPersonalizado() const { return tributosPersonalizado_; }
    // Kept only while the choice is the personalised one; 0 otherwise.
    void setTributosPercentualPersonalizado(double value);
    bool ExpandirDadosAdicionaisAuto = false;
    TpcnInformacoesDePagamento ExibeCampoDePagamento = eipNunca;

    virtual std::string VehicleDetailsText(const TNFe& nfe, int item) const;
    virtual std::string MedicineDetailsText(const TNFe& nfe, int item) const;
    virtual std::string WeaponDetailsText(const TNFe& nfe, int item) const;
    virtual std::string FuelDetailsText(const TNFe& nfe, int item) const;
    virtual std::string BatchDetailsText(const TNFe& nfe, int item) const;
    // The discount, or its percentage of quantity × unit value when asked.
    virtual double DiscountValue(double discount, double unitValue, double quantity) const;
    virtual std::string ReferencedDocumentsText(const TNFe& nfe) const;
    virtual std::string ContingencyText(const TNFe& nfe) const;
    virtual double TaxPercentage(double tax, double productsValue, double documentValue) const;
    virtual std::string ItemTaxText(const TNFe& nfe, int item) const;
    std::string ItemAdditionalInfoText(const TNFe& nfe, int item) const override;
    bool PrintsItemDiscount(Money amount) const;
    // Every part of the additional-data box, each ";" a line break.
    std::string AdditionalDataText(const TNFe& nfe) const;

    std::string ClassName() const override { return "TQkNFeDANFEClass"; }

private:
    TpcnPercentualTributos tributosPercentual_ = ptValorProdutos;
    double tributosPersonalizado_ = 0;
};

enum TDescricaoPagamento : std::uint8_t { icaTipo, icaBandeira, icaAutorizacao };

class TQkNFeDANFCEClass : public TQkDFeDANFeReport {
public:
    int LarguraBobina = 302;
    bool ImprimeDescAcrescItem = true;
    bool ImprimeItens = true;
    bool ImprimeQRCodeLateral = false;
    bool ImprimeLogoLateral = false;
    int EspacoFinal = 38;
    TSet<TDescricaoPagamento> DescricaoPagamentos{icaTipo, icaBandeira};
    bool ImprimeEmUmaLinha() const { return umaLinha_; }
    bool ImprimeEmDuasLinhas() const { return duasLinhas_; }
    // The two exclude each other: switching one on switches the other off.
    void setImprimeEmUmaLinha(bool value);
    void setImprimeEmDuasLinhas(bool value);
    bool CopiaConsumidor = false;
    Money ValorTroco;

    virtual std::string PaymentDescriptionText(const TpagCollectionItem& payment) const;
    // The note's stored QR text, else the one built from the note by the
    // linked component ("Componente QkNFe não atribuído" without one).
    std::string QRCodeText(const TNFe& nfe) const;
    // The note's stored consult address, else the state's for its environment.
    std::string ConsultationURLText(const TNFe& nfe) const;
    std::string ClassName() const override { return "TQkNFeDANFCEClass"; }

private:
    bool umaLinha_ = false;
    bool duasLinhas_ = false;
};

}  // namespace qk
