#pragma once
// The CNAB 400 records every bank shares: the base header and trailer of a
// remittance, and the generic return header and detail.

#include "boleto/layout/Record.h"

namespace qk::boleto {
class TQkBancoClass;
class TQkBoleto;
class TQkTitulo;
} // namespace qk::boleto

namespace qk::boleto::layout {

// What a remittance record is written from.
struct Remessa {
    TQkBancoClass& banco;
    const TQkBoleto& boleto;
    const TQkTitulo* titulo = nullptr;
    int numeroRemessa = 0;
    int sequencia = 0; // this record's sequence number in the file
};

using RemessaField = Field<Remessa>;
using RemessaRecord = Record<Remessa>;

// Writes the record; a value too long for its field is reported with the
// title's document number.
std::string WriteRemessa(const RemessaRecord& rec, const Remessa& r);

const RemessaRecord& BaseHeader400();
const RemessaRecord& BaseTrailer400();

// What a return file is read into: the header's values and one title at a time.
struct RetornoHeader {
    std::string bancoNumero, codigoEmpresa, nomeEmpresa, numeroArquivo;
    DateTime dataArquivo, dataCredito;
};
struct RetornoDetalhe {
    TQkTitulo* titulo = nullptr;
    std::string tipoInscricao, inscricao, agencia, contaEDigito, ocorrencia, motivos, aceite, nossoNumeroLinha,
        bancoCobrador, agenciaCobradora;
};

const Record<RetornoHeader>& ReturnHeader400();
const Record<RetornoDetalhe>& ReturnDetail400();

} // namespace qk::boleto::layout
