#pragma once
// The bank holder: it owns the layout object of the chosen bank and replaces
// it when the collection type changes.

#include "boleto/BancoClass.h"
#include "boleto/BancoRow.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qk::boleto {

// Every row the bank folders declare, listed from the folders when the build is made (banks/Bancos.cmake).
std::span<const BancoRow* const> BancosRegistrados();

// A bank number the screens offer: a bank whose boletos and remittances the program writes.
struct BancoOferecido {
    int numero;
    const BancoRow* row;
};
std::vector<BancoOferecido> BancosOferecidos();
// The row of a bank number, or nullptr when the factory has none.
const BancoRow* BancoRowOfNumber(int numero);
// The same for a bank's code as the screens hold it ("033"), nullptr for one not of digits.
const BancoRow* BancoRowOfCodigo(const std::string& codigo);

// The row of a collection type; a type without one gets an empty row.
const BancoRow& BancoRowOf(TQkTipoCobranca tipo);

class TQkBanco {
public:
    explicit TQkBanco(TQkBoleto& owner, ChecagemDoTitulo checa = nullptr);
    ~TQkBanco();

    TQkBoleto& Boleto() const { return owner_; }
    TQkBancoClass& Layout() const { return *layout_; }

    TQkTipoCobranca TipoCobranca() const { return tipo_; }
    const BancoRow& Row() const { return BancoRowOf(tipo_); }
    // Refuses, before any file is touched, a layout the bank does not have:
    // "Banco não definido" for a bank not built, the bank's `RecusaCnab240`.
    void RequireLayout(bool remessa, bool c240) const;
    void SetTipoCobranca(TQkTipoCobranca v);

    int Numero() const { return layout_->Numero; }
    int Digito() const { return layout_->Digito; }
    std::string Nome() const { return layout_->Nome; }
    int TamanhoMaximoNossoNum() const { return layout_->TamanhoMaximoNossoNum; }
    void SetTamanhoMaximoNossoNum(int v) { layout_->TamanhoMaximoNossoNum = v; }
    std::string LocalPagamento();
    void SetLocalPagamento(const std::string& v);
    std::string CIP;

    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
        return layout_->CodigoMotivoRejeicaoDescricao(tipo, motivo);
    }
    std::string TextoExtra1(int v) const { return layout_->TextoExtra1(v); }
    std::string TextoExtra2(int v) const { return layout_->TextoExtra2(v); }

private:
    TQkBoleto& owner_;
    ChecagemDoTitulo checa_;
    TQkTipoCobranca tipo_ = {};
    std::unique_ptr<TQkBancoClass> layout_;
    std::string localPagamento_;
};

} // namespace qk::boleto
