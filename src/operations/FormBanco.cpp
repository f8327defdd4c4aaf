#include "operations/FormBanco.h"

#include <QGroupBox>
#include <QFormLayout>
#include <QPushButton>
#include <stdexcept>

#include "platform/text/Strings.h"
#include "platform/ui/Browser.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBRadioGroup.h"
#include "registry/Tables.h"

namespace qk::operations {

using registry::RefuseAt;

TFormBanco::TFormBanco()
    : TFormBase("FormBanco", "BANCO", false, [](db::Dataset& q) { q.AddFields(registry::tables::BANCO); }) {
    SetFormCaption("Cadastro de Bancos");
    SetHelpTopic("tabelabancos");
    SetHeaderImage(43);
    DBGrid1->AddColumn("ID", "Código", 70);
    DBGrid1->AddColumn("CODIGO_BACEN", "BACEN", 60);
    DBGrid1->AddColumn("NOME", "Descrição / Nome", 260);
    DBGrid1->AddColumn("AGENCIA_NUMERO", "Agência", 90);
    DBGrid1->AddColumn("CONTA_NUMERO", "Conta", 110);

    auto* ativo = new ui::DBCheckBox(&DTS, "ATIVO", "Ativo / Em uso ?", TabSheetMANUTENCAO);
    ativo->setObjectName("DBCheckBoxATIVO");
    AddEditRow("", ativo);
    AddDBEdit("Código BACEN", "CODIGO_BACEN");
    AddDBEdit("Descrição / Nome", "NOME");
    AddDBEdit("Número da Agência", "AGENCIA_NUMERO");
    AddDBEdit("Dígito da Agência", "AGENCIA_DIGITO");
    AddDBEdit("Número da Conta", "CONTA_NUMERO");
    AddDBEdit("Dígito da Conta", "CONTA_DIGITO");
    AddDBEdit("Site Internet WWW", "SITE_WWW");
    BTNSITE = AddEditRow("", new QPushButton("Abrir Site", TabSheetMANUTENCAO));
    BTNSITE->setObjectName("BTNSITE");
    QObject::connect(BTNSITE, &QPushButton::clicked, [this] { BTNSITEClick(); });

    auto* boleto = new QGroupBox(" Configurações para emissão de Boletos ", TabSheetMANUTENCAO);
    auto* bl = new QFormLayout(boleto);
    auto edit = [&](const char* label, const char* field) {
        auto* e = new ui::DBEdit(&DTS, field, boleto);
        e->setObjectName(QString("DBEdit") + field);
        bl->addRow(QString::fromUtf8(label), e);
    };
    edit("Código do Cedente", "CEDENTE_CODIGO");
    edit("Código Espécie", "CODIGO_ESPECIE");
    edit("Código Carteira", "CODIGO_CARTEIRA");
    edit("Código Geração", "CODIGO_GERACAO");
    auto* aceite = new ui::DBCheckBox(&DTS, "CODIGO_ACEITE", "Aceite ?", boleto);
    aceite->setObjectName("DBCheckBoxCODIGO_ACEITE");
    bl->addRow(aceite);
    edit("Linha extra para instruções", "FRASE_OBS");
    edit("Percentual (%) Multa", "PERC_MULTA");
    edit("Percentual (%) Juros por mês, de atraso.", "PERC_JUROS_MES");
    edit("Percentual (%) Desconto até a data de vencimento", "PERC_DESCONTO_VENCIMENTO");
    auto* protesto = new ui::DBRadioGroup(
        " Protesto ", {"Não Protestar", "Protestar após XX Dias Corridos", "Protestar após XX Dias Úteis"},
        {"N", "C", "U"}, boleto);
    protesto->setObjectName("DBRadioGroupPROTESTAR");
    protesto->setDataField("PROTESTAR");
    protesto->setSource(&DTS);
    bl->addRow(protesto);
    edit("Dias para Protesto após a data de vencimento", "QTDE_DIAS_PROTESTO");
    edit("Número da Última Remessa", "ULTIMO_NUMERO_REMESSA");
    AddEditRow("", boleto);
}

void TFormBanco::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    registry::Reopen(QRY, {"SELECT * FROM BANCO", "WHERE 0 = 0"});
}

void TFormBanco::BTNINCLUSAOClick() {
    TFormBase::BTNINCLUSAOClick();
    if (QRY.State() != db::DatasetState::Insert) return;
    QRY.FieldByName("PROTESTAR").SetAsString("N");
    QRY.FieldByName("CODIGO_ACEITE").SetAsString("S");
    QRY.FieldByName("ULTIMO_NUMERO_REMESSA").SetAsInteger(0);
}

void TFormBanco::BTNSITEClick() {
    const std::string site = QRY.FieldByName("SITE_WWW").AsString();
    if (site.empty()) RefuseAt(ControlOf("SITE_WWW"), "Informe o Site do Banco!");
    ui::BrowserPort->OpenUrl(site);
}

void TFormBanco::ValidateRecord() {
    TFormBase::ValidateRecord();
    for (const char* c : {"CODIGO_BACEN", "NOME", "SITE_WWW"}) {
        db::Field& f = QRY.FieldByName(c);
        if (!f.IsNull()) f.SetAsString(qk::Trim(f.AsString()));
    }
    if (QRY.FieldByName("CODIGO_BACEN").AsString().empty())
        RefuseAt(ControlOf("CODIGO_BACEN"), "Informe o Código do Banco Central BACEN.");
    if (QRY.FieldByName("NOME").AsString().empty()) RefuseAt(ControlOf("NOME"), "Informe o Nome do Banco.");
    if (CountOtherRows("WHERE CODIGO_BACEN = :CODIGO_BACEN", {{"CODIGO_BACEN", QRY.FieldByName("CODIGO_BACEN").GetValue()}}) > 0)
        RefuseAt(ControlOf("CODIGO_BACEN"), "Código BACEN já cadastrado em outro registro !");
    const std::string site = QRY.FieldByName("SITE_WWW").AsString();
    if (!site.empty() && site.rfind("http://", 0) != 0 && site.rfind("https://", 0) != 0)
        RefuseAt(ControlOf("SITE_WWW"), "Site na Internet deve iniciar com \"http://\" ou \"https://\".");
}

}  // namespace qk::operations
