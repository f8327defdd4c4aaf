#pragma once
#include "boleto/banks/Uniprime.h"

#include <span>

namespace qk::boleto {

// Uniprime Norte do Paraná, bank 084: Bradesco's pattern of nosso-número digit,
// free field and CNAB 400 records, with reasons of its own.
class TQkUniprimeNortePR : public TQkLayoutUniprime {
public:
    explicit TQkUniprimeNortePR(const OrigemDoLayout& origem);

    std::string RegistroMensagem400(const TQkTitulo& t, int sequencia) override;
    std::string CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const override;
    OccurrenceKind CodOcorrenciaRemessaToTipo(int codigo) const override;
    std::string TextoNossoNumero(const TQkTitulo& t) override;
    void GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) override;
};

// The reasons of Uniprime Norte do Paraná's returns, which Bradesco's other
// correspondents read with a few texts of their own.
std::span<const MotivoRow> MotivosUniprimeNortePR();

} // namespace qk::boleto
