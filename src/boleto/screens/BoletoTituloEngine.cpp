/*
 * Prepares, checks and keys BOLETO_TITULO rows in memory; posting them is left to the caller.
 * NewTitle and TitleFromAccount start an appended row, and both pass through BankDefaults before
 * InterestFromPercentage, which needs the percentage and the bank code left there. TakeKey later
 * gives a typed title its real key, while CheckTitle corrects and refuses rows before a save. The
 * lookups share QRYAUX, so a method takes what it needs into locals and closes it before another
 * uses it. HoldRemittance may return a different remittance from the one asked for, and the new
 * titles belong to the one returned.
 */
#include "boleto/screens/BoletoTituloEngine.h"

#include "app/DM.h"
#include "app/Funcoes.h"
#include "boleto/Boleto.h"
#include "boleto/RemessaDados.h"
#include "boleto/screens/BoletoRemessaEngine.h"
#include "boleto/screens/CadastroBanco.h"
#include "platform/db/EngineErrors.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "registry/RegistryCommon.h"

namespace qk::boleto {

using registry::Reopen;

namespace {

db::Value Int(int64_t v) { return db::Value(v); }

std::string TrimmedText(const db::Dataset& row, const char* column) { return Trim(row.FieldByName(column).AsString()); }

// amount × percentage / 100, the percentage over 100 kept to four places first.
Money PercentOf(Money amount, double percentage) { return amount * (Money::FromDouble(percentage) / 100); }

}  // namespace

// QRYAUX runs in the data module's transaction, so the row lock HoldRemittance takes through it
// lasts until that transaction ends.
BoletoTituloEngine::BoletoTituloEngine(app::TDM& dm)
    : dm_(dm), QRYAUX(dm.CONEXAO, dm.Trans, "QRYAUX", "BoletoTitulo") {}

// Walks the two declared tables, so a new default needs an entry there and no code here. The
// bank's row must carry the columns BankColumnsForATitle lists, CODIGO_BACEN among them.
void BoletoTituloEngine::BankDefaults(db::Dataset& row, const db::Dataset& bank) {
    for (const PadraoDoTitulo& p : kPadroesDoTitulo) {
        const db::Field& from = bank.FieldByName(p.banco);
        db::Field& to = row.FieldByName(p.titulo);
        switch (p.como) {
            case ComoPadrao::Valor: to.SetValue(from.GetValue()); break;
            // The detour through Money cuts the percentage to Money's precision, so the title
            // keeps the figure PercentOf will later calculate with.
            case ComoPadrao::Percentual: to.SetAsFloat(Money::FromDouble(from.AsFloat()).ToDouble()); break;
            // Read and written as an integer rather than as a raw value, so the title gets a day
            // count even where the bank's column is null.
            case ComoPadrao::Dias: to.SetAsInteger(from.AsInteger()); break;
        }
    }
    for (const ColunaDoPadrao& c : kPadroesDoBanco) row.FieldByName(c.titulo).SetValue(bank.FieldByName(c.banco).GetValue());
    // Kept for InterestFromPercentage, which then needs no query for a row still being inserted.
    bacen_ = TrimmedText(bank, "CODIGO_BACEN");
}

// Writes a daily amount from a monthly percentage. With VALOR_DOCUMENTO 1500.00 and 2 percent a
// month, PercentOf gives 1500.00 × 0.02 = 30.00, and a thirtieth of that is 1.00 a day. ID_REMESSA
// and VALOR_DOCUMENTO must be in the row before the call.
void BoletoTituloEngine::InterestFromPercentage(db::Dataset& row) {
    const double perc = row.FieldByName("PERC_JUROS_MES").AsFloat();
    // Without a percentage the method leaves CODIGO_MORA and VALOR_MORAJUROS as they are; it does
    // not clear values already there.
    if (perc <= 0) return;
    // the code of an amount per day as the title's bank writes it: the one a
    // new title was prepared with, else its remittance's
    std::string bacen = row.State() == db::DatasetState::Insert ? bacen_ : "";
    // Reached by a row being edited, where bacen_ may belong to another title, and by a new row
    // whose bank was not found.
    if (bacen.empty()) {
        db::Query bank(dm_.CONEXAO, dm_.Trans, "QRYBANCO", "BoletoTitulo");
        Reopen(bank, {"SELECT B.CODIGO_BACEN FROM BOLETO_REMESSA BR", "JOIN BANCO B ON (B.ID = BR.ID_BANCO)",
                      "WHERE BR.ID = :ID"},
               {{"ID", Int(row.FieldByName("ID_REMESSA").AsInteger())}});
        if (!bank.IsEmpty()) bacen = TrimmedText(bank, "CODIGO_BACEN");
    }
    // This boleto carries no title data; it exists only to turn the bank number into the layout
    // that CodigoMoraValorDia asks for. With no bank code the number passed is 0.
    TQkBoleto layout;
    layout.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(static_cast<int>(ParseInt(bacen.empty() ? "0" : bacen))));
    row.FieldByName("CODIGO_MORA").SetAsString(CodigoMoraValorDia(layout.Banco().Layout()));
    row.FieldByName("VALOR_MORAJUROS")
        .SetAsFloat((PercentOf(row.FieldByName("VALOR_DOCUMENTO").AsCurrency(), perc) / 30).ToDouble());
}

// The remittance id goes in first because InterestFromPercentage may look the bank up through it.
// ID itself stays unset, which is how TakeKey knows the row still needs a key.
void BoletoTituloEngine::NewTitle(db::Dataset& row, int idRemessa) {
    row.FieldByName("ID_REMESSA").SetAsInteger(idRemessa);
    // Only a forecast: the key is not taken here, and another station may take that number before
    // this row is saved. It is remembered so that TakeKey can recognise the columns still showing
    // it.
    forecast_ = IntToStr(dm_.NextId("BOLETO_TITULO", 0) + 1);
    for (const char* c : {"NUMERO_DOCUMENTO", "NOSSO_NUMERO", "SEU_NUMERO"}) row.FieldByName(c).SetAsString(forecast_);
    row.FieldByName("DATA_DOCUMENTO").SetAsDateTime(DateTime::Today());
    row.FieldByName("DATA_PROCESSAMENTO").SetAsDateTime(DateTime::Today());
    // Cleared before the lookup; if the remittance's bank is not found, the code of the previous
    // title's bank would otherwise choose this title's CODIGO_MORA.
    bacen_.clear();
    Reopen(QRYAUX, {"SELECT B.* ", "FROM BOLETO_REMESSA BR", "JOIN BANCO B ON (B.ID = BR.ID_BANCO)", "WHERE BR.ID = :ID"},
           {{"ID", Int(idRemessa)}});
    if (!QRYAUX.IsEmpty()) BankDefaults(row, QRYAUX);
    QRYAUX.Close();
    dm_.ZeroEmptyFloatFields(row, false);
    // No amount has been set by this method, so CODIGO_MORA is what matters here; the daily amount
    // has to be worked out again once VALOR_DOCUMENTO is entered.
    InterestFromPercentage(row);
}

// Replaces the payer columns as a block, so details of an earlier payer do not mix with the new
// one's. NOME_CIDADE is not a PESSOA column in the query used here: it comes from the join with
// CIDADE.
void BoletoTituloEngine::PayerFromPerson(db::Dataset& row, const db::Dataset& person) {
    auto copy = [&](const char* to, const char* from) {
        row.FieldByName(to).SetValue(person.FieldByName(from).GetValue());
    };
    copy("SACADO_NOME", "NOME");
    copy("SACADO_DOCUMENTO", "DOCUMENTO");
    copy("SACADO_UF", "UF_CIDADE");
    copy("SACADO_CIDADE", "NOME_CIDADE");
    copy("SACADO_CEP", "CEP");
    copy("SACADO_ENDERECO", "ENDERECO");
    copy("SACADO_ENDER_NUMERO", "ENDER_NUMERO");
    copy("SACADO_ENDER_BAIRRO", "ENDER_BAIRRO");
    copy("SACADO_ENDER_COMPLEMENTO", "ENDER_COMPLEMENTO");
}

// The steps depend on each other: the key comes first because it stands in for a missing invoice
// number, the bank's defaults come before the protest and discount that read them, and the amount
// comes before the interest.
void BoletoTituloEngine::TitleFromAccount(db::Dataset& row, const ContaDoTitulo& conta) {
    dm_.ZeroEmptyFloatFields(row, false);
    const int id = dm_.NextId("BOLETO_TITULO", 1);
    // The numbers written below are final, so no forecast from an earlier NewTitle may remain to
    // be matched against them.
    forecast_.clear();
    row.FieldByName("ID").SetAsInteger(id);
    // the number the payer knows: the files write it as the own number too (CheckTitle)
    const std::string invoice = InvoiceNumber(conta);
    row.FieldByName("NUMERO_DOCUMENTO").SetAsString(invoice.empty() ? IntToStr(id) : invoice);
    row.FieldByName("ID_REMESSA").SetAsInteger(conta.IdRemessa);
    // An id of zero means there is no account or person; the column is then left alone instead of
    // pointing to a row 0.
    if (conta.IdConta > 0) row.FieldByName("ID_CONTA").SetAsInteger(conta.IdConta);
    if (conta.IdPessoa > 0) {
        row.FieldByName("ID_PESSOA").SetAsInteger(conta.IdPessoa);
        Reopen(QRYAUX, {"SELECT P.*, ", " C.NOME NOME_CIDADE", "FROM PESSOA P", " JOIN CIDADE  C ON (C.ID = P.ID_CIDADE)",
                        "WHERE P.ID = :ID"},
               {{"ID", Int(conta.IdPessoa)}});
        if (!QRYAUX.IsEmpty()) PayerFromPerson(row, QRYAUX);
        QRYAUX.Close();
    }
    bacen_.clear();
    // A caller making many titles can pass the bank's row once and spare a query for each. A row
    // passed but empty means no defaults: IdBanco is not tried instead.
    if (conta.Banco) {
        if (!conta.Banco->IsEmpty()) BankDefaults(row, *conta.Banco);
    } else {
        Reopen(QRYAUX, {"SELECT " + BankColumnsForATitle(false), "FROM BANCO", "WHERE ID = :ID"},
               {{"ID", Int(conta.IdBanco)}});
        if (!QRYAUX.IsEmpty()) BankDefaults(row, QRYAUX);
        QRYAUX.Close();
    }

    row.FieldByName("DATA_DOCUMENTO").SetAsDateTime(conta.DataDocumento);
    row.FieldByName("DATA_VENCIMENTO").SetAsDateTime(conta.DataVencimento);
    row.FieldByName("DATA_PROCESSAMENTO").SetAsDateTime(DateTime::Today());
    row.FieldByName("NOSSO_NUMERO").SetAsString(IntToStr(id));
    // Same number as the document's from the start, which is the equality CheckTitle enforces
    // before a save.
    row.FieldByName("SEU_NUMERO").SetAsString(row.FieldByName("NUMERO_DOCUMENTO").AsString());
    row.FieldByName("VALOR_DOCUMENTO").SetAsFloat(conta.Valor.ToDouble());

    // Any text other than blank or "N" asks for protest. The date counts from the due date: due on
    // 10 March with 5 days gives 15 March, and with 0 days the due date itself.
    const std::string protestar = TrimmedText(row, "PROTESTAR");
    if (!protestar.empty() && protestar != "N")
        row.FieldByName("DATA_PROTESTO")
            .SetAsDateTime(conta.DataVencimento.AddDays(row.FieldByName("QTDE_DIAS_PROTESTO").AsInteger()));
    // The percentage becomes a fixed amount valid up to the due date: 5 percent of 200.00 is
    // stored as 10.00. At zero or below, the discount columns are not touched.
    if (const double perc = row.FieldByName("PERC_DESCONTO_VENCIMENTO").AsFloat(); perc > 0) {
        row.FieldByName("CODIGO_DESCONTO").SetAsString("");
        row.FieldByName("VALOR_DESCONTO").SetAsFloat(PercentOf(conta.Valor, perc).ToDouble());
        row.FieldByName("DATA_DESCONTO").SetAsDateTime(conta.DataVencimento);
    }
    InterestFromPercentage(row);
    row.FieldByName("INSTRUCAO_01").SetAsString("");
    row.FieldByName("INSTRUCAO_02").SetAsString("");
    // the invoice is the document number: the instructions are the bank's line, as the user set it
    row.FieldByName("MENSAGEM").SetAsString(row.FieldByName("FRASE_OBS").AsString());
}

// An account from note 4520 with PARCELA 3 and four instalments gives "4520/3"; with a single
// instalment it stays "4520". A number that already contains a slash is taken as carrying its
// instalment and gets no second one.
std::string BoletoTituloEngine::InvoiceNumber(const ContaDoTitulo& conta) {
    std::string numero = Trim(conta.Fatura);
    // Without an account there are no sibling instalments to count, so the invoice text is used
    // just as it was given, trimmed.
    if (conta.IdConta <= 0) return numero;
    // the instalments of one invoice: the note's accounts, or those repeated from a typed one
    Reopen(QRYAUX, {"SELECT C.FATURA, C.PARCELA, N.NUMERO,",
                    " (SELECT COUNT(*) FROM CONTA O WHERE O.ATIVO = 'S' AND O.PR = C.PR",
                    "   AND ((C.ID_NOTA IS NOT NULL AND O.ID_NOTA = C.ID_NOTA)",
                    "    OR (C.ID_NOTA IS NULL AND O.ID_NOTA IS NULL AND O.ID_PESSOA = C.ID_PESSOA",
                    "        AND O.FATURA = C.FATURA))) PARCELAS",
                    "FROM CONTA C", "LEFT JOIN NOTA N ON (N.ID = C.ID_NOTA)", "WHERE C.ID = :ID"},
           {{"ID", Int(conta.IdConta)}});
    if (!QRYAUX.IsEmpty()) {
        const std::string nota = TrimmedText(QRYAUX, "NUMERO");
        // Once the account's row is found it replaces conta.Fatura, even with an empty text;
        // TitleFromAccount then falls back to the title's key.
        numero = nota.empty() ? TrimmedText(QRYAUX, "FATURA") : nota;
        if (!numero.empty() && QRYAUX.FieldByName("PARCELAS").AsInteger() > 1 && numero.find('/') == std::string::npos)
            numero += "/" + IntToStr(QRYAUX.FieldByName("PARCELA").AsInteger());
    }
    QRYAUX.Close();
    return numero;
}

// Stops at the first failure, so the order of the checks is the order in which the user is asked
// for corrections. Although const, it writes to the row: SEU_NUMERO and the bare digits of
// SACADO_DOCUMENTO stay changed even when a later check refuses the title.
void BoletoTituloEngine::CheckTitle(db::Dataset& row, DateTime today) const {
    auto refuse = [](const char* column, const std::string& message) { throw TitleRefused(column, message); };
    const std::string numero = TrimmedText(row, "NUMERO_DOCUMENTO");
    if (numero.empty()) refuse("NUMERO_DOCUMENTO", "Informe o Número do Documento.");
    // the screen shows no own number: the files name the title by the number it prints
    if (TrimmedText(row, "SEU_NUMERO") != numero) row.FieldByName("SEU_NUMERO").SetAsString(numero);
    const DateTime due = row.FieldByName("DATA_VENCIMENTO").AsDateTime();
    if (due.IsEmpty()) refuse("DATA_VENCIMENTO", "Informe a Data de Vencimento.");
    // Whole days are compared, without the time. If today is 1 June, 7 June is refused and 8 June
    // is accepted.
    if (due.Date() < today.Date().AddDays(7))
        refuse("DATA_VENCIMENTO", "A Data de Vencimento deve ser POSTERIOR a 7 (SETE) dias.");
    // a negative amount cannot be written in the barcode
    if (row.FieldByName("VALOR_DOCUMENTO").AsCurrency() <= Money()) refuse("VALOR_DOCUMENTO", "Informe o Valor do Boleto.");
    if (TrimmedText(row, "SACADO_NOME").empty()) refuse("SACADO_NOME", "Informe o Nome do Cliente/Sacado.");
    // The length decides between CPF and CNPJ, so punctuation has to go first: a CPF typed with
    // dots and dash has 14 characters, the length of a bare CNPJ.
    const std::string document = OnlyDigits(row.FieldByName("SACADO_DOCUMENTO").AsString());
    row.FieldByName("SACADO_DOCUMENTO").SetAsString(document);
    try {
        if (document.size() == 11)
            Funcoes::CheckCpf(document);
        else if (document.size() == 14)
            Funcoes::CheckCnpj(document);
        else
            refuse("SACADO_DOCUMENTO", "Informe o Documento !\r\n\r\nCPF para Pessoa Física, ou CNPJ para Pessoa Jurídica.");
    } catch (const TitleRefused&) {
        // The refusal raised inside the try already names its column and passes on unchanged; this
        // handler must precede the general one, which would catch it too.
        throw;
    } catch (const std::exception& e) {
        // Errors from the digit checks become a TitleRefused, so the caller can lead the user to
        // the document column.
        refuse("SACADO_DOCUMENTO", e.what());
    }
    if (TrimmedText(row, "SACADO_CEP").empty()) refuse("SACADO_CEP", "Informe o CEP do Cliente/Sacado.");
    if (TrimmedText(row, "SACADO_CIDADE").empty()) refuse("SACADO_CIDADE", "Informe a Cidade do Cliente/Sacado.");
    if (TrimmedText(row, "SACADO_UF").empty()) refuse("SACADO_UF", "Informe a UF do Cliente/Sacado.");
    if (TrimmedText(row, "SACADO_ENDERECO").empty()) refuse("SACADO_ENDERECO", "Informe o Endereço do Cliente/Sacado.");
}

// If the forecast was 42 and another station took 42 meanwhile, the key may be 43: the columns
// still showing 42 become 43, while a number the user typed over the forecast stays.
void BoletoTituloEngine::TakeKey(db::Dataset& row) {
    db::Field& id = row.FieldByName("ID");
    // Rows being edited and rows that already have a key, such as those from TitleFromAccount, are
    // left untouched, so a repeated call takes no second key.
    if (row.State() != db::DatasetState::Insert || (!id.IsNull() && id.AsInteger() > 0)) return;
    const std::string key = IntToStr(dm_.NextId("BOLETO_TITULO", 1));
    id.SetAsInteger(ParseInt(key));
    if (!forecast_.empty())
        for (const char* c : {"NUMERO_DOCUMENTO", "NOSSO_NUMERO", "SEU_NUMERO"})
            if (TrimmedText(row, c) == forecast_) row.FieldByName(c).SetAsString(key);
    forecast_.clear();
}

std::string BoletoTituloEngine::NumeroRemessa(int idRemessa) {
    Reopen(QRYAUX, {"SELECT NUMERO_REMESSA FROM BOLETO_REMESSA", "WHERE ID = :ID"}, {{"ID", Int(idRemessa)}});
    const std::string numero = QRYAUX.IsEmpty() ? std::string() : TrimmedText(QRYAUX, "NUMERO_REMESSA");
    QRYAUX.Close();
    return numero;
}

// The caller must use the returned id and call this before writing its titles, because the way to
// another remittance rolls the transaction back.
int BoletoTituloEngine::HoldRemittance(int idRemessa, bool newTitles, bool existing) {
    // A remittance just found open is locked and tested again on the next pass, since another
    // station may generate it between the search and the lock.
    for (;;) {
        // the row was another station's until its commit: read as it is now
        db::RetryingConflicts([&] {
            Reopen(QRYAUX, {"SELECT SITUACAO, ID_BANCO, NUMERO_REMESSA FROM BOLETO_REMESSA", "WHERE ID = :ID", "WITH LOCK"},
                   {{"ID", Int(idRemessa)}});
        });
        // A remittance that no longer exists counts as not generated, and its id is returned
        // unchanged.
        const bool generated = !QRYAUX.IsEmpty() && TrimmedText(QRYAUX, "SITUACAO") == "F";
        const int bank = QRYAUX.IsEmpty() ? 0 : QRYAUX.FieldByName("ID_BANCO").AsInteger();
        const std::string numero = QRYAUX.IsEmpty() ? std::string() : TrimmedText(QRYAUX, "NUMERO_REMESSA");
        // Closing the query does not release the row, which the transaction holds. The values were
        // copied out above because FileNamesOf uses the same query.
        QRYAUX.Close();
        if (generated && existing && !agreed_.count(idRemessa)) {
            const std::vector<std::string> files = FileNamesOf(QRYAUX, idRemessa);
            std::string named = "Remessa Nº " + numero;
            if (!files.empty()) named += (files.size() > 1 ? ", arquivos " : ", arquivo ") + Join(files, ", ");
            throw RemittanceGenerated(idRemessa, "A Remessa já foi Gerada !\r\n\r\n" + named +
                                                     ".\r\nO arquivo gerado não muda: o banco só recebe esta "
                                                     "mudança num novo arquivo da remessa.");
        }
        if (!generated || !newTitles) return idRemessa;
        // Gives up the hold on the generated remittance, along with all other uncommitted work,
        // before the bank's open one is looked for.
        dm_.RollbackRetaining();
        idRemessa = BoletoRemessaEngine(dm_).GetOpenRemessa(bank).Id;
    }
}

bool BoletoTituloEngine::ContaTemBoleto(int idConta) {
    return registry::CountRows(QRYAUX, {"SELECT COUNT(*) FROM BOLETO_TITULO BT", "WHERE BT.ID_CONTA = :IDCONTA"},
                               {{"IDCONTA", Int(idConta)}}) > 0;
}

}  // namespace qk::boleto
