/*
 * Turns one service order into an A4 document and shows it in a preview. The constructor runs both
 * queries and works out the registration time and the seller's name, so Prepare takes the order's
 * values from open datasets and ready strings. Prepare stacks a title band, one detail band per
 * long text and a summary with the total. PrintOrder prepares afresh on each call and passes the
 * pages to the preview.
 */
#include "operations/ReportOrdemServico.h"

#include "app/DM.h"
#include "operations/OperationsCommon.h"
#include "operations/PrintParts.h"
#include "operations/ReportPedido.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/text/Format.h"

namespace qk::operations {

using report::Align;
using report::Band;
using report::BandType;

TFormReportOrdemServico1::TFormReportOrdemServico1(app::TDM& dm, int orderId)
    : QRYSERVICO(dm.CONEXAO, dm.Trans, "QRYSERVICO", "FormReportOrdemServico1"),
      QRYCLIENTE(dm.CONEXAO, dm.Trans, "QRYCLIENTE", "FormReportOrdemServico1"),
      JobTitle("OrdemServico_" + std::to_string(orderId)),
      dm_(dm) {
    // Must be open before the customer query, which takes ID_CLIENTE from this row, or 0 when
    // there is no such order.
    Reopen(QRYSERVICO, {"SELECT * FROM SERVICO", "WHERE ID = :ID"}, {{"ID", orderId}});
    // a customer without a city row gives no row: the customer block stays blank
    Reopen(QRYCLIENTE,
           {"SELECT P.*, C.NOME AS NOME_CIDADE ", "FROM PESSOA P", "JOIN CIDADE C ON (C.ID = P.ID_CIDADE)",
            "WHERE P.ID = :ID"},
           {{"ID", QRYSERVICO.IsEmpty() ? db::Value(0) : QRYSERVICO.FieldByName("ID_CLIENTE").GetValue()}});
    // The two derived texts need a row to read from; without one they stay empty.
    if (QRYSERVICO.IsEmpty()) return;
    CALC_DATACADASTRO_BR = RegisteredAtText(QRYSERVICO.FieldByName("DATA_CADASTRO").AsString());
    CALC_VENDEDOR_NOME = SellerName(dm, QRYSERVICO.FieldByName("ID_VENDEDOR").GetValue(), "FormReportOrdemServico1");
}

report::PreparedReport TFormReportOrdemServico1::Prepare() {
    const db::Dataset& o = QRYSERVICO;
    const db::Dataset& c = QRYCLIENTE;
    auto order = [&](const char* f) { return FieldText(o, f); };

    report::Report r;
    r.Title = r.JobTitle = JobTitle;
    const double w = r.ClientWidthPx();

    Band& head = r.AddBand(BandType::Title, "bandHeader", 176);
    // The logo path is loaded on each call, so a changed setting shows in the next preview.
    AddCompanyBlock(head, w, dm_, OrderPrintSettings::Load(dm_.BasePath).logo);
    AddText(head, 0, 76, 250, "Ordem de Serviço Nº: " + order("ID"), true);
    AddText(head, 260, 76, w - 260, "Data Hora Cadastro: " + CALC_DATACADASTRO_BR);
    AddText(head, 0, 92, w, "SEM VALIDADE FISCAL - USO INTERNO DO ESTABELECIMENTO", true, Align::Center);
    AddCustomerBlock(head, 110, w, c, FieldText(c, "NOME_CIDADE") + " " + FieldText(c, "UF_CIDADE"));
    AddText(head, w / 2, 142, w / 2, "Vendedor: " + CALC_VENDEDOR_NOME);
    auto& rule = head.Add<report::Line>();
    rule.SetBounds(0, 164, w, 1);

    // each text its own growing band: a long one goes on over the pages
    for (auto [name, title, field] : {std::tuple{"bandProblema", "Descrição do problema/relato do cliente", "OBS_PROBLEMA"},
                                      std::tuple{"bandServico", "Serviço realizado", "OBS_SERVICO"}}) {
        Band& b = r.AddBand(BandType::Detail, name, 44);
        // Band and memo have to grow together: 44 is the height for a single line, with the memo's
        // 16 starting at 20.
        b.AutoExpand = true;
        AddText(b, 0, 4, w, title, true);
        auto& memo = b.Add<report::Memo>(std::string("RLDBMemo") + field);
        memo.SetBounds(0, 20, w, 16);
        memo.AutoStretch = true;
        memo.Text = order(field);
    }

    Band& summary = r.AddBand(BandType::Summary, "bandSummary", 40);
    auto& rule2 = summary.Add<report::Line>();
    rule2.SetBounds(0, 4, w, 1);
    AddText(summary, w / 2, 12, 180, "Valor Total R$", true);
    // The label takes 180 from the middle and the amount the rest: on a width of 700, 350 to 530
    // and 530 to 700. Without an order row the amount is blank.
    AddText(summary, w / 2 + 180, 12, w / 2 - 180,
            o.IsEmpty() ? std::string() : qk::FormatFloat("0,.00", AsMoney(o.FieldByName("VALOR_SERVICO").AsFloat())),
            true, Align::Right);
    return r.Prepare();
}

void TFormReportOrdemServico1::PrintOrder() {
    report::PreparedReport pages = Prepare();
    report::Preview(pages);
}

}  // namespace qk::operations
