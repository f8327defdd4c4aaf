/*
 * Describes each 240-column record as a constexpr table of rows, where a row gives a name, a start
 * column, a width and the expression that yields its text from a Remessa `r`. Cnab240.cpp wraps
 * the tables in records and AppendRemessa writes them out. What a row may read depends on its
 * record: headers and trailers are filled without a title, trailers need `r.lote`, and segments
 * need the title. Rows wrapped in Gancho are tied to a named slot. The tables are checked against
 * the record length at compile time.
 */
#pragma once
// The CNAB 240 remittance records at the FEBRABAN positions: file and batch
// headers and trailers and the segments P, Q, R and S of a title, each field over
// a slot of the bank layout. A bank whose record differs declares only its own
// fields and lays them over these (`layout::Overlay`).

#include "boleto/Boleto.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto::layout::cnab240 {

// Dereferences the title, so it belongs only in rows of the detail segments; the headers and
// trailers are built with a null one. The interest, discount and fine dates share it, which keeps
// them in one date format.
inline DateFieldArgs Ddmmyyyy(const Remessa& r) { return {*r.titulo, "ddmmyyyy"}; }

// The detail records of the batch; a bank's detail that does not count its
// records is taken as three per title. The trailer passes the entry count in `sequencia`.
inline int LotRecords(const Remessa& r) { return r.lote->registros != 0 ? r.lote->registros : (r.sequencia - 1) * 3; }

// The two places after the headers' account: its digit and the digit of agency and account.
inline std::string DigitosDaConta(const Remessa& r) {
    // The order matters, as the first text lands in column 71 of the file header and the second in
    // 72, or 72 and 73 in the batch header. Nothing is padded between them, so an empty account
    // digit would move the other digit into its place. Segment P avoids the join by giving each
    // its own row, at 36 and 37.
    return r.banco.TextoDigitoConta() + r.banco.TextoDigitoAgenciaConta();
}

// Asks the bank once and joins both parts of that answer without a separator, so number and digit
// belong together: "00012345678" and "9" give "000123456789". Segment P gives the result 20
// columns.
inline std::string NossoNumeroEDigito(const Remessa& r) {
    const NossoNumeroDigito nn = r.banco.NossoNumeroRemessa(T(r));
    return nn.numero + nn.digito;
}

// Each row starts where the one before it ends: the inscription takes 14 columns from 19, so the
// agreement starts at 33. Widening a row therefore means moving all rows after it. The batch
// header gives the inscription 15 columns, which is why its agreement, agency, account and company
// name each sit one column further right than here.
inline constexpr auto kFileHeader = std::to_array<RemessaField>({
    QK_R_NUMBER("banco", 1, 3, std::to_string(r.banco.Numero)),
    QK_R_CONST("lote", 4, 4, "0000"),
    QK_R_CONST("registro", 8, 1, "0"),
    QK_R_BLANKS(9, 9),
    Gancho(slot::CodigoTipoInscricao, QK_R_TEXT("tipo de inscricao", 18, 1, r.banco.CodigoTipoInscricao())),
    QK_R_NUMBER("inscricao", 19, 14, OnlyDigits(C(r).CNPJCPF())),
    QK_R_CONVENIO("convenio", 33, 20, "nos cabeçalhos da remessa CNAB 240"),
    QK_R_AGENCIA("agencia", 53, 5, "na remessa CNAB 240"),
    QK_R_DIGITO_AGENCIA(Text, "digito da agencia", 58, 1, r.banco.TextoDigitoAgencia()),
    QK_R_CONTA("conta", 59, 12, "nos cabeçalhos da remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Text, "digitos da conta", 71, 2, DigitosDaConta(r)),
    QK_R_TEXT("nome da empresa", 73, 30, C(r).Nome),
    QK_R_TEXT("nome do banco", 103, 30, r.banco.Nome),
    QK_R_BLANKS(133, 10),
    QK_R_CONST("remessa", 143, 1, "1"),
    QK_R_DATE8("data de geracao", 144, r.boleto.Agora().Date()),
    QK_R_TEXT("hora de geracao", 152, 6, FormatDateTime("hhnnss", r.boleto.Agora())),
    QK_R_NUMBER("sequencia do arquivo", 158, 6, std::to_string(r.numeroRemessa)),
    QK_R_NUMBER("versao do layout", 164, 3, std::to_string(r.banco.LayoutVersaoArquivo)),
    QK_R_NUMBER("densidade", 167, 5, r.banco.DensidadeGravacao),
    QK_R_BLANKS(172, 20),
    QK_R_CONST("situacao do arquivo", 192, 20, "REMESSA-PRODUCAO"),
    QK_R_BLANKS(212, 29),
});

// The headers' account block whole, for a bank whose own row over it writes the account there too.
inline std::string AccountBlock(const Remessa& r) {
    // Taken from the table's own account row, currently 12 columns, so the block follows if that
    // row changes width. With the two digits it spans 14 columns: 59 to 72 in the file header, 60
    // to 73 in the batch header.
    static constexpr int kConta = LarguraDe(kFileHeader, DoCedente::Conta);
    return r.banco.ContaInteira(kConta, false, "nos cabeçalhos da remessa CNAB 240") + DigitosDaConta(r);
}

// The batch number is fixed at "0001" here and in the batch trailer, and the file trailer declares
// "000001" batches, so a file holds a single batch; supporting more would mean changing all three.
// The remittance number has 8 columns here but 6 in the file header, so the narrower row sets its
// usable range.
inline constexpr auto kLotHeader = std::to_array<RemessaField>({
    QK_R_NUMBER("banco", 1, 3, std::to_string(r.banco.Numero)),
    QK_R_CONST("lote", 4, 4, "0001"),
    QK_R_CONST("registro", 8, 1, "1"),
    QK_R_CONST("operacao", 9, 1, "R"),
    QK_R_CONST("servico", 10, 2, "01"),
    QK_R_BLANKS(12, 2),
    QK_R_NUMBER("versao do lote", 14, 3, std::to_string(r.banco.LayoutVersaoLote)),
    QK_R_BLANKS(17, 1),
    Gancho(slot::CodigoTipoInscricao, QK_R_TEXT("tipo de inscricao", 18, 1, r.banco.CodigoTipoInscricao())),
    QK_R_NUMBER("inscricao", 19, 15, OnlyDigits(C(r).CNPJCPF())),
    QK_R_CONVENIO("convenio", 34, 20, "nos cabeçalhos da remessa CNAB 240"),
    QK_R_AGENCIA("agencia", 54, 5, "na remessa CNAB 240"),
    QK_R_DIGITO_AGENCIA(Text, "digito da agencia", 59, 1, r.banco.TextoDigitoAgencia()),
    QK_R_CONTA("conta", 60, 12, "nos cabeçalhos da remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Text, "digitos da conta", 72, 2, DigitosDaConta(r)),
    QK_R_TEXT("nome da empresa", 74, 30, C(r).Nome),
    QK_R_BLANKS(104, 80),
    QK_R_NUMBER("numero da remessa", 184, 8, std::to_string(r.numeroRemessa)),
    QK_R_DATE8("data de gravacao", 192, r.boleto.Agora().Date()),
    QK_R_CONST("data do credito", 200, 8, "00000000"),
    QK_R_BLANKS(208, 33),
});

// LotRecords counts only detail records, and the 2 added are the batch's own header and trailer.
// Two titles with P and Q each give 4 + 2 = 6. Without a running count, 11 entries are read as one
// header entry and ten titles, giving 30 + 2 = 32. The total gets 17 columns against 15 for a
// single title's value.
inline constexpr auto kLotTrailer = std::to_array<RemessaField>({
    QK_R_NUMBER("banco", 1, 3, std::to_string(r.banco.Numero)),
    QK_R_CONST("lote", 4, 4, "0001"),
    QK_R_CONST("registro", 8, 1, "5"),
    QK_R_BLANKS(9, 9),
    QK_R_NUMBER("registros do lote", 18, 6, std::to_string(LotRecords(r) + 2)),
    QK_R_NUMBER("titulos", 24, 6, std::to_string(r.lote->titulos)),
    QK_R_AMOUNT("valor total", 30, 17, r.lote->valorTotal),
    QK_R_ZEROS(47, 69),
    QK_R_BLANKS(116, 125),
});

// Adds 4 to the detail count: the two batch records and the file's own header and trailer. The 4
// detail records that make 6 in the batch trailer make 8 here, so both trailers must keep using
// the same LotRecords.
inline constexpr auto kFileTrailer = std::to_array<RemessaField>({
    QK_R_NUMBER("banco", 1, 3, std::to_string(r.banco.Numero)),
    QK_R_CONST("lote", 4, 4, "9999"),
    QK_R_CONST("registro", 8, 1, "9"),
    QK_R_BLANKS(9, 9),
    QK_R_CONST("lotes", 18, 6, "000001"),
    QK_R_NUMBER("registros", 24, 6, std::to_string(LotRecords(r) + 4)),
    QK_R_CONST("contas", 30, 6, "000000"),
    QK_R_BLANKS(36, 205),
});

// Columns 1 to 17 come from the shared segment frame. Codes and their companion values are chosen
// by the same test and must stay paired: a title with BaixaAposVencimento gets code "1" and the
// days from due date to DataBaixa, for example 15, while any other gets "2" and 0. Protest days
// are likewise 0 unless TemProtesto holds. For the discount, code and date pass through bank hooks
// but the amount is read straight from the title.
inline constexpr auto kSegmentP = std::to_array<RemessaField>({
    QK_R_SEGMENT_FRAME("P"),
    QK_R_AGENCIA("agencia", 18, 5, "na remessa CNAB 240"),
    QK_R_DIGITO_AGENCIA(Text, "digito da agencia", 23, 1, r.banco.TextoDigitoAgencia()),
    QK_R_CONTA("conta", 24, 12, "na remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 36, 1, r.banco.TextoDigitoConta()),
    QK_R_TEXT("digito da agencia e conta", 37, 1, r.banco.TextoDigitoAgenciaConta()),
    Gancho(slot::NossoNumeroRemessa, QK_R_TEXT("nosso numero", 38, 20, NossoNumeroEDigito(r))),
    Gancho(slot::CodigoCaracTitulo, QK_R_TEXT("carteira", 58, 1, r.banco.CodigoCaracTitulo(T(r)))),
    QK_R_CONST("cadastramento", 59, 1, "1"),
    QK_R_TEXT("tipo de documento", 60, 1, r.banco.CodigoTipoDocumento()),
    Gancho(slot::CodigoResponEmissao, QK_R_TEXT("emissao", 61, 1, r.banco.CodigoResponEmissao(T(r)))),
    QK_R_TEXT("distribuicao", 62, 1, C(r).IdentDistribuicao == TQkIdentDistribuicao::tbBancoDistribui ? "1" : "2"),
    QK_R_TEXT("numero do documento", 63, 15, T(r).NumeroDocumento),
    QK_R_DATE8("vencimento", 78, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 86, 15, T(r).ValorDocumento()),
    QK_R_CONST("agencia cobradora", 101, 5, "00000"),
    QK_R_BLANKS(106, 1),
    Gancho(slot::CodigoEspecieDoc, QK_R_TEXT("especie", 107, 2, r.banco.CodigoEspecieDoc(T(r)))),
    Gancho(slot::CodigoAceiteAN, QK_R_TEXT("aceite", 109, 1, r.banco.CodigoAceiteAN(T(r)))),
    QK_R_DATE8("data do documento", 110, T(r).DataDocumento),
    Gancho(slot::TextoCodigoMora, QK_R_TEXT("codigo dos juros", 118, 1, r.banco.TextoCodigoMora(T(r)))),
    Gancho(slot::TextoDataMoraJuros, QK_R_NUMBER("data dos juros", 119, 8, r.banco.TextoDataMoraJuros(Ddmmyyyy(r)))),
    Gancho(slot::TextoValorMoraJuros, QK_R_NUMBER("juros", 127, 15, r.banco.TextoValorMoraJuros(15, T(r)))),
    Gancho(slot::TextoCodigoDesconto, QK_R_TEXT("codigo do desconto", 142, 1, r.banco.TextoCodigoDesconto(T(r)))),
    Gancho(slot::TextoDataDesconto, QK_R_NUMBER("data do desconto", 143, 8, r.banco.TextoDataDesconto(Ddmmyyyy(r)))),
    QK_R_AMOUNT("desconto", 151, 15, T(r).ValorDesconto),
    QK_R_AMOUNT("IOF", 166, 15, T(r).ValorIOF),
    QK_R_AMOUNT("abatimento", 181, 15, T(r).ValorAbatimento),
    QK_R_TEXT("seu numero", 196, 25, T(r).SeuNumero),
    Gancho(slot::CodigoProtesto240, QK_R_TEXT("codigo de protesto", 221, 1, r.banco.CodigoProtesto240(T(r)))),
    QK_R_NUMBER("prazo de protesto", 222, 2, std::to_string(TemProtesto(T(r)) ? T(r).DiasDeProtesto() : 0)),
    QK_R_TEXT("codigo de baixa", 224, 1, T(r).BaixaAposVencimento() ? "1" : "2"),
    QK_R_NUMBER("prazo de baixa", 225, 3,
                std::to_string(T(r).BaixaAposVencimento() ? DaysBetween(T(r).Vencimento(), T(r).DataBaixa) : 0)),
    QK_R_CONST("moeda", 228, 2, "09"),
    QK_R_CONST("contrato", 230, 10, "0000000000"),
    QK_R_BLANKS(240, 1),
});

// Identifies the payer and the guarantor of the title whose segment P precedes it. Inscriptions
// and CEP are reduced to digits first, so "12345-678" fits the 8 columns as "12345678". Street and
// number share one 40-column row. The guarantor's rows carry no condition and are written for
// every title that gets this segment.
inline constexpr auto kSegmentQ = std::to_array<RemessaField>({
    QK_R_SEGMENT_FRAME("Q"),
    QK_R_TEXT("tipo de inscricao do sacado", 18, 1, CodigoPessoa(T(r).Sacado.Pessoa, "0")),
    QK_R_NUMBER("inscricao do sacado", 19, 15, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_TEXT("nome do sacado", 34, 40, T(r).Sacado.NomeSacado),
    QK_R_TEXT("endereco do sacado", 74, 40, Trim(LogradouroNumero(T(r).Sacado))),
    QK_R_TEXT("bairro do sacado", 114, 15, T(r).Sacado.Bairro),
    QK_R_NUMBER_RIGHT("CEP do sacado", 129, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("cidade do sacado", 137, 15, T(r).Sacado.Cidade),
    QK_R_TEXT("UF do sacado", 152, 2, T(r).Sacado.UF),
    Gancho(slot::CodigoTipoAvalista, QK_R_TEXT("tipo de inscricao do avalista", 154, 1, r.banco.CodigoTipoAvalista(T(r)))),
    QK_R_NUMBER("inscricao do avalista", 155, 15, OnlyDigits(T(r).Sacado.SacadoAvalista.CNPJCPF)),
    QK_R_TEXT("nome do avalista", 170, 40, T(r).Sacado.SacadoAvalista.NomeAvalista),
    QK_R_NUMBER("banco correspondente", 210, 3, std::to_string(r.banco.NumeroCorrespondente)),
    QK_R_BLANKS(213, 20),
    QK_R_BLANKS(233, 8),
});

// Holds the second and third discounts and the fine. The fine is a percentage sent through an
// amount row, so 2 percent is written just as a value of 2.00 would be. The debit constant is
// split into its parts only for reading: 3 + 5 + 1 + 12 + 1 + 1 characters fill its 23 columns
// exactly.
inline constexpr auto kSegmentR = std::to_array<RemessaField>({
    QK_R_SEGMENT_FRAME("R"),
    Gancho(slot::CodigoDesconto2R240, QK_R_TEXT("codigo do desconto 2", 18, 1, r.banco.CodigoDesconto2R240(T(r)))),
    QK_R_DATE8("data do desconto 2", 19, T(r).DataDesconto2),
    QK_R_AMOUNT("desconto 2", 27, 15, T(r).ValorDesconto2),
    Gancho(slot::CodigoDesconto3R240, QK_R_TEXT("codigo do desconto 3", 42, 1, r.banco.CodigoDesconto3R240(T(r)))),
    QK_R_DATE8("data do desconto 3", 43, T(r).DataDesconto3),
    QK_R_AMOUNT("desconto 3", 51, 15, T(r).ValorDesconto3),
    Gancho(slot::TextoCodigoMulta, QK_R_TEXT("codigo da multa", 66, 1, r.banco.TextoCodigoMulta(T(r)))),
    Gancho(slot::TextoDataMulta, QK_R_TEXT("data da multa", 67, 8, r.banco.TextoDataMulta(Ddmmyyyy(r)))),
    QK_R_AMOUNT("multa", 75, 15, Money::FromDouble(T(r).PercentualMulta)),
    QK_R_BLANKS(90, 110),
    QK_R_CONST("ocorrencias do sacado", 200, 8, "00000000"),
    QK_R_CONST("debito em conta", 208, 23, "000" "00000" " " "000000000000" " " " "),
    QK_R_CONST("aviso de debito", 231, 1, "0"),
    QK_R_BLANKS(232, 9),
});

// Segment R of the banks that carry only the fine and two message lines
// there: the fine's code and date through their slots, its hundredths.
inline constexpr auto kSegmentRMultaMensagensRows = std::to_array<RemessaField>({
    Propria(QK_R_ZEROS(18, 48)),
    QK_R_NUMBER("multa", 75, 15, T(r).PercentualMulta > 0 ? CentesimosMulta(T(r)) : ""),
    QK_R_BLANKS(90, 10),
    QK_R_MENSAGENS2(100, 40),
    QK_R_BLANKS(180, 61),
});

// Segment S of printing kind 3: five lines of the title's message, from its first.
inline constexpr auto kSegmentS = std::to_array<RemessaField>({
    QK_R_SEGMENT_FRAME("S"),
    QK_R_CONST("tipo de impressao", 18, 1, "3"),
    QK_R_MENSAGENS5(19, 40),
    QK_R_BLANKS(219, 22),
});

// Stops the build when a full table no longer fits 240 columns, for instance after a width is
// changed without moving its neighbours. kSegmentRMultaMensagensRows is not listed because it is
// partial: it starts at 18 and leaves 66 to 74 to the fine's code and date from the table beneath.
static_assert(Tiles(kFileHeader, 240) && Tiles(kLotHeader, 240) && Tiles(kLotTrailer, 240) &&
              Tiles(kFileTrailer, 240) && Tiles(kSegmentP, 240) && Tiles(kSegmentQ, 240) && Tiles(kSegmentR, 240) &&
              Tiles(kSegmentS, 240));

} // namespace qk::boleto::layout::cnab240
