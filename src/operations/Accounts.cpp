/*
 * Creates, changes, deactivates, settles and repeats accounts in CONTA. QRY gathers rows with ID 0
 * until SavePending numbers and writes them; QRYEDITA serves the operations that write at once, so
 * they never disturb the waiting rows; QRYAUX runs the reads and direct updates of a settlement.
 * Settle and RepeatInstalment each open a transaction and commit only after their last write. An
 * account is removed by setting ATIVO to N, and its row stays.
 */
#include "operations/Accounts.h"

#include <stdexcept>

#include "app/DM.h"
#include "operations/CashBook.h"
#include "operations/OperationsCommon.h"
#include "operations/Tables.h"
#include "platform/db/TransactionScope.h"
#include "platform/text/Format.h"

namespace qk::operations {

// A value of 100.00 with 10.00 discount, 2.00 fine and 1.50 interest gives 93.50. Settle does not
// call this: it stores the ValorQuitado it is given.
qk::Money SettledValue(qk::Money valor, qk::Money desconto, qk::Money multa, qk::Money juros) {
    return valor - desconto + multa + juros;
}

// Each date is derived from the one before, and the starting date itself is not in the result.
// Adding 30 days gives due+30, due+60 and so on. A count of zero or less returns an empty list.
std::vector<qk::DateTime> RepeatDueDates(qk::DateTime due, int count, int number, RepeatKind kind) {
    std::vector<qk::DateTime> dates;
    for (int k = 1; k <= count; ++k) {
        if (kind == RepeatKind::AddDays) {
            due = due.AddDays(number);
        } else {
            int year = due.Year(), month = due.Month() + 1;
            // December rolls over to January before DaysInMonth is asked, which needs a real
            // month.
            if (month == 13) {
                month = 1;
                ++year;
            }
            // The day comes from number each time, not from the previous date, so a short month
            // does not shorten the later ones: day 31 from 15 January gives the last day of
            // February, then 31 March, then 30 April. Zero or a negative number becomes day 1.
            due = qk::DateTime::FromDate(year, month, std::min(std::max(number, 1), qk::DateTime::DaysInMonth(year, month)));
        }
        dates.push_back(due);
    }
    return dates;
}

Accounts::Accounts(app::TDM& dm)
    : QRY(dm.CONEXAO, dm.Trans, "QRY", "FormCONTAS"),
      QRYEDITA(dm.CONEXAO, dm.Trans, "QRYEDITA", "FormCONTAS"),
      QRYAUX(dm.CONEXAO, dm.Trans, "QRYAUX", "FormCONTAS"),
      dm_(dm) {
    // QRYAUX is left out because it runs only SQL written out in full and never applies buffered
    // rows.
    for (db::Query* q : {&QRY, &QRYEDITA}) {
        q->AddFields(tables::CONTA);
        dm.BuildInsertSQL(*q, "CONTA");
        dm.BuildUpdateSQL(*q, "CONTA", "ID");
    }
    // No stored account has ID 0, so this opens an empty set, ready for appends.
    Reopen(QRY, {"SELECT * FROM CONTA", "WHERE ID = 0"});
}

// Leaves the row in insert state: the caller fills in the rest and must post or cancel it.
void Accounts::AppendAccount(db::Query& q) {
    q.Append();
    dm_.ZeroEmptyFloatFields(q, false);
    q.FieldByName("ATIVO").SetAsString("S");
    q.FieldByName("DATA_CADASTRO").SetAsString(NowText());
    q.FieldByName("SITUACAO").SetAsString("A");
    q.FieldByName("DATA_EMISSAO").SetAsDateTime(Today().Date());
}

// Zero in IdNota or IdBanco and an empty NfeChave mean none, and those fields are then not
// written. A failure cancels the half-filled row, so the query can be used again.
void Accounts::AppendTo(db::Query& q, const NewAccount& a) {
    AppendAccount(q);
    try {
        // ID 0 marks a row that waits for SavePending.
        q.FieldByName("ID").SetAsInteger(a.GenerateId ? dm_.NextId("CONTA", 1) : 0);
        if (a.IdNota > 0) q.FieldByName("ID_NOTA").SetAsInteger(a.IdNota);
        q.FieldByName("ID_PESSOA").SetAsInteger(a.IdPessoa);
        if (a.IdBanco > 0) q.FieldByName("ID_BANCO").SetAsInteger(a.IdBanco);
        q.FieldByName("PARCELA").SetAsInteger(a.Parcela);
        q.FieldByName("FATURA").SetAsString(a.Fatura);
        if (!a.NfeChave.empty()) q.FieldByName("NFE_CHAVE").SetAsString(a.NfeChave);
        q.FieldByName("PR").SetAsString(a.PR);
        q.FieldByName("DATA_VENCIMENTO").SetAsDateTime(a.Vencimento.Date());
        q.FieldByName("VALOR_CONTA").SetAsFloat(a.Valor.ToDouble());
        q.Post();
    } catch (...) {
        if (q.IsEditing()) q.Cancel();
        throw;
    }
}

// Returns the new ID, or 0 for a row that is only waiting in QRY.
int Accounts::InsertAccount(const NewAccount& a) {
    // A row with its ID goes to the database at once, apart from the rows
    // that wait for their IDs.
    db::Query& q = a.GenerateId ? QRYEDITA : QRY;
    // QRYEDITA is reopened empty so that ApplyUpdates writes this row alone. QRY is opened only if
    // closed, as reopening it would lose the waiting rows.
    if (a.GenerateId) Reopen(q, {"SELECT * FROM CONTA", "WHERE ID = 0"});
    else if (!q.Active()) Reopen(q, {"SELECT * FROM CONTA", "WHERE ID = 0"});
    try {
        AppendTo(q, a);
        const int id = int(q.FieldByName("ID").AsInteger());
        if (a.GenerateId) {
            q.ApplyUpdates();
            q.Close();
        }
        return id;
    } catch (...) {
        // CancelUpdates on QRY would throw away the other waiting rows too, so only QRYEDITA is
        // cleared.
        if (a.GenerateId) {
            q.CancelUpdates();
            q.Close();
        }
        throw;
    }
}

void Accounts::UpdateAccount(const AccountChange& a) {
    EditRowById(QRYEDITA, "CONTA", a.Id, [&](db::Query& q) {
        q.FieldByName("DATA_VENCIMENTO").SetAsDateTime(a.Vencimento.Date());
        q.FieldByName("VALOR_CONTA").SetAsFloat(a.Valor.ToDouble());
    });
}

// Settle looks only for ATIVO = 'S', so a deactivated account can no longer be settled.
void Accounts::DeleteAccount(int id) {
    EditRowById(QRYEDITA, "CONTA", id, [](db::Query& q) { q.FieldByName("ATIVO").SetAsString("N"); });
}

// All rows get their IDs first, then go to the database in one ApplyUpdates. Rows numbered before
// a failure keep their IDs, and the next call numbers only those still at 0.
void Accounts::SavePending() {
    if (!QRY.Active()) return;
    try {
        for (QRY.First(); !QRY.Eof(); QRY.Next()) {
            if (QRY.FieldByName("ID").AsInteger() > 0) continue;
            QRY.Edit();
            QRY.FieldByName("ID").SetAsInteger(dm_.NextId("CONTA", 1));
            QRY.Post();
        }
        QRY.ApplyUpdates();
    } catch (...) {
        if (QRY.IsEditing()) QRY.Cancel();
        throw;
    }
}

// Returns the ID of the new cash entry, or 0 when the payment form moves no cash. The account's
// update comes before any change to CAIXA, so a stale screen is turned away before the cash book
// is touched.
int Accounts::Settle(const Settlement& s) {
    if (s.DataQuitado.IsEmpty()) throw std::runtime_error("Informe a Data da Quitação!");
    const char* const stale =
        "A Conta foi alterada em outra estação depois de aberta nesta tela!\r\n\r\n"
        "Consulte a Conta novamente antes de Quitar.";

    db::TransactionScope work(dm_.Trans);
    // Declared after the transaction, so it is destroyed first, on exceptions as well.
    ClosesOnExit closes(QRYAUX);
    Reopen(QRYAUX, {"SELECT PR, FATURA, DATA_VENCIMENTO, VALOR_CONTA, ID_PESSOA", "FROM CONTA",
                    "WHERE ID = :ID", "AND ATIVO = 'S' "},
           {{"ID", s.Id}});
    if (QRYAUX.IsEmpty()) throw std::runtime_error(stale);
    // These values are copied out now because QRYAUX is reused for the statements below.
    const std::string pr = qk::Trim(QRYAUX.FieldByName("PR").AsString());
    const std::string fatura = QRYAUX.FieldByName("FATURA").AsString();
    const qk::DateTime vencimento = QRYAUX.FieldByName("DATA_VENCIMENTO").AsDateTime();
    const qk::Money valor = AsMoney(QRYAUX.FieldByName("VALOR_CONTA").AsFloat());
    const int idPessoa = int(QRYAUX.FieldByName("ID_PESSOA").AsInteger());
    // The limit is the value stored now, not the one on the screen. A discount equal to it passes:
    // 100.00 on 100.00 is accepted, 100.01 is not.
    if (s.ValorDesconto > valor)
        throw std::runtime_error("Valor do Desconto não pode ser Maior que o Valor Original.");

    // Only the account as the screen read it is settled: a second station
    // that read it before this settlement finds no row to change.
    const int64_t changed = ExecLines(
        QRYAUX,
        {"UPDATE CONTA SET DATA_QUITADO = :DATA_QUITADO, VALOR_DESCONTO = :VALOR_DESCONTO,",
         " VALOR_MULTA = :VALOR_MULTA, VALOR_JUROS = :VALOR_JUROS, VALOR_QUITADO = :VALOR_QUITADO,",
         " ID_FORMA_QUITADO = :ID_FORMA_QUITADO, OBS = :OBS, ULTIMA_EDICAO = :ULTIMA_EDICAO", "WHERE ID = :ID",
         "AND ATIVO = 'S' ", "AND DATA_QUITADO IS NOT DISTINCT FROM :SEEN_DATA",
         "AND ABS(VALOR_QUITADO - :SEEN_VALOR) < 0.00005"},
        {{"DATA_QUITADO", s.DataQuitado.Date()},
         {"VALOR_DESCONTO", s.ValorDesconto.ToDouble()},
         {"VALOR_MULTA", s.ValorMulta.ToDouble()},
         {"VALOR_JUROS", s.ValorJuros.ToDouble()},
         {"VALOR_QUITADO", s.ValorQuitado.ToDouble()},
         {"ID_FORMA_QUITADO", s.IdFormaQuitado > 0 ? db::Value(s.IdFormaQuitado) : db::Value()},
         {"OBS", s.Obs.empty() ? db::Value() : db::Value(s.Obs)},
         {"ULTIMA_EDICAO", NowText()},
         {"ID", s.Id},
         {"SEEN_DATA", s.SeenDataQuitado.IsEmpty() ? db::Value() : db::Value(s.SeenDataQuitado.Date())},
         {"SEEN_VALOR", s.SeenValorQuitado.ToDouble()}});
    // IS NOT DISTINCT FROM treats two nulls as equal, so an account seen as unsettled matches only
    // while DATA_QUITADO is still null. If another station settled it meanwhile, no row changes
    // and this throws before the commit. The 0.00005 tolerance absorbs floating-point noise yet
    // still tells amounts 0.0001 apart.
    if (changed != 1) throw std::runtime_error(stale);

    // A settlement replaces the cash entry of the one before it.
    ExecLines(QRYAUX,
              {"UPDATE CAIXA SET ATIVO = 'N', ULTIMA_EDICAO = :ULTIMA_EDICAO", "WHERE ID_CONTA = :ID",
               "AND ATIVO = 'S' "},
              {{"ULTIMA_EDICAO", NowText()}, {"ID", s.Id}});

    int cashId = 0;
    bool movesCash = false;
    if (s.IdFormaQuitado > 0) {
        Reopen(QRYAUX, {"SELECT MOVIMENTA_CAIXA_AVISTA", "FROM FORMA_PAGAMENTO", "WHERE ID = :ID"},
               {{"ID", s.IdFormaQuitado}});
        // An unknown payment form counts as one that moves no cash. The earlier entry is already
        // inactive by now, so such a settlement leaves the account without an active one.
        movesCash = !QRYAUX.IsEmpty() && qk::Trim(QRYAUX.Fields(0).AsString()) == "S";
        QRYAUX.Close();
    }
    if (movesCash) {
        const std::string obs = std::string("Quitação de Conta a ") + (pr == "P" ? "Pagar" : "Receber") + " \"" +
                                fatura + "\" com vencimento em " + qk::FormatDateTime("dd/mm/yyyy", vencimento);
        CashBook cash(dm_);
        // PR P gives ES S, and any other PR gives E. IdConta links the entry to the account, which
        // is how the next settlement finds it to deactivate.
        cashId = cash.RegisterEntry({.ES = pr == "P" ? "S" : "E",
                                     .Obs = obs,
                                     .DataRegistro = s.DataQuitado,
                                     .Valor = s.ValorQuitado,
                                     .IdPessoa = idPessoa,
                                     .IdConta = s.Id});
    }
    work.Commit();
    return cashId;
}

// Instalment 1 is the model and stays as it is; a count of 3 adds instalments 2, 3 and 4. An
// unknown ID returns without an error.
void Accounts::RepeatInstalment(int id, int count, int number, RepeatKind kind) {
    Reopen(QRYEDITA, {"SELECT * FROM CONTA", "WHERE ID = :ID"}, {{"ID", id}});
    if (QRYEDITA.IsEmpty()) {
        QRYEDITA.Close();
        return;
    }
    if (QRYEDITA.FieldByName("PARCELA").AsInteger() != 1) {
        QRYEDITA.Close();
        throw std::runtime_error("Selecione a Parcela Número 1.");
    }
    // Only a fixed day is limited: 31 is accepted and shortened in shorter months, while an
    // interval of 45 days is valid.
    if (kind == RepeatKind::FixedDay && number > 31)
        throw std::runtime_error("Para a opção Dia Fixo, o Número NÃO pode ser maior que 31.");

    // The fields are copied before the loop because each append makes the new row current. A
    // db::Value can also carry null, which a plain integer could not.
    struct Model {
        db::Value pr, fatura, chave, obs, valor, pessoa, banco;
        qk::DateTime due;
    } model{QRYEDITA.FieldByName("PR").GetValue(),      QRYEDITA.FieldByName("FATURA").GetValue(),
            QRYEDITA.FieldByName("NFE_CHAVE").GetValue(), QRYEDITA.FieldByName("OBS").GetValue(),
            QRYEDITA.FieldByName("VALOR_CONTA").GetValue(), QRYEDITA.FieldByName("ID_PESSOA").GetValue(),
            QRYEDITA.FieldByName("ID_BANCO").GetValue(),  QRYEDITA.FieldByName("DATA_VENCIMENTO").AsDateTime()};

    db::TransactionScope work(dm_.Trans);
    try {
        int parcela = 2;
        for (const qk::DateTime& due : RepeatDueDates(model.due, count, number, kind)) {
            AppendAccount(QRYEDITA);
            QRYEDITA.FieldByName("PARCELA").SetAsInteger(parcela++);
            QRYEDITA.FieldByName("PR").SetValue(model.pr);
            QRYEDITA.FieldByName("FATURA").SetValue(model.fatura);
            QRYEDITA.FieldByName("NFE_CHAVE").SetValue(model.chave);
            QRYEDITA.FieldByName("OBS").SetValue(model.obs);
            QRYEDITA.FieldByName("DATA_VENCIMENTO").SetAsDateTime(due);
            QRYEDITA.FieldByName("VALOR_CONTA").SetValue(model.valor);
            QRYEDITA.FieldByName("ID_PESSOA").SetValue(model.pessoa);
            QRYEDITA.FieldByName("ID_BANCO").SetValue(model.banco);
            QRYEDITA.FieldByName("ID").SetAsInteger(dm_.NextId("CONTA", 1));
            QRYEDITA.Post();
        }
        QRYEDITA.ApplyUpdates();
        work.Commit();
    } catch (...) {
        // The open row is cancelled first, then the posted but unwritten ones are dropped, so no
        // partial series stays in QRYEDITA.
        if (QRYEDITA.IsEditing()) QRYEDITA.Cancel();
        QRYEDITA.CancelUpdates();
        QRYEDITA.Close();
        throw;
    }
    QRYEDITA.Close();
}

}  // namespace qk::operations
