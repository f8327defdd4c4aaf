// Manifests from files read and written back: what was read is what is
// written, and a text that is not a manifest is refused, saying why.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "MDFeSamples.h"
#include "dfe/mdfe/EventoMDFe.h"
#include "dfe/mdfe/MDFeR.h"
#include "dfe/mdfe/Manifestos.h"
#include "dfe/mdfe/QkMDFe.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

namespace qk::mdfe {
namespace {

using namespace samples;

// Gives tests the raw text of a stored manifest, which several of them edit with plain string
// operations before reading it.
std::string Fixture(const std::string& name) {
    return test::ReadFile(test::SourceDir() / "tests/fixtures/mdfe" / name);
}

class ManifestReadBack : public ManifestTest {};

// An empty message in the table means the file must be written; otherwise it is the exact refusal
// expected. Reading stands outside MessageOf, so all three files must be readable: the rule about
// issuer types is enforced by the writer, not by the reader.
TEST_F(ManifestReadBack, TheDocumentsAreWrittenOrRefusedByTheIssuerType) {
    struct Case {
        const char* file;
        std::string message;
    };
    const Case cases[] = {
        {"cte-tpemit1.xml", ""},
        {"cte-tpemit2.xml", "O tipo de emitente 2 do MDF-e não admite CT-e: o município de descarregamento RIO DE "
                            "JANEIRO relaciona CT-e."},
        {"cte-tpemit3.xml", "O tipo de emitente 3 do MDF-e não admite CT-e: o município de descarregamento RIO DE "
                            "JANEIRO relaciona CT-e."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TMDFe m;
        Read(Fixture(c.file), m);
        ASSERT_EQ(m.infDoc.infMunDescarga.Items(0).infCTe.Count(), 2);
        if (!c.message.empty()) {
            EXPECT_EQ(test::MessageOf([&] { Write(m); }), c.message);
            continue;
        }
        const Written w = Write(m);
        EXPECT_EQ(Count(w.xml, "<infCTe>"), 2) << w.xml;
        EXPECT_EQ(ElementText(w.xml, "qCTe"), "2");
    }
    // an issuer of its own cargo that relates an NF-e is written as before
    TMDFe own;
    FillRoad(own);
    // FillRoad leaves one NF-e listed by an issuer of its own cargo. Changing the issuer type
    // alone is enough for the writer to refuse the manifest, and the message gives the type as 1.
    own.Ide.tpEmit = emPrestadorServico;
    EXPECT_EQ(test::MessageOf([&] { Write(own); }),
              "O tipo de emitente 1 do MDF-e não admite NF-e: o município de descarregamento RIO DE JANEIRO "
              "relaciona NF-e.");
}

// Vehicle and owner both carry a tag named UF, so taking the first one met could mix them up. The
// values differ within each pair: SP against MG for the tractor, PR against MG for the trailer.
TEST_F(ManifestReadBack, VehiclesLaidOutOverLinesKeepTheirStates) {
    TMDFe m;
    Read(Fixture("veiculos-em-linhas.xml"), m);
    EXPECT_EQ(m.rodo.veicTracao.UF, "SP");
    EXPECT_EQ(m.rodo.veicTracao.prop.UF, "MG");
    ASSERT_EQ(m.rodo.veicReboque.Count(), 1);
    EXPECT_EQ(m.rodo.veicReboque.Items(0).UF, "PR");
    EXPECT_EQ(m.rodo.veicReboque.Items(0).prop.UF, "MG");
}

// Each piece is searched for as one unbroken string, so it checks the order and adjacency of the
// tags along with their values. The tractor's UF, for example, must be SP and must also be the
// last element before its group closes.
TEST_F(ManifestReadBack, WhatWasReadIsWrittenBack) {
    struct Case {
        const char* file;
        std::vector<std::string> pieces;  // in the written text
    };
    // São Paulo, the zone the fixture sets, is at -03:00 in March 2024. Finding -05:00 and -04:00
    // in the output therefore shows that the offsets were carried over from the file.
    const Case cases[] = {
        // the issuer's own insurance keeps its CNPJ
        {"seguro-emitente-com-cnpj.xml", {"<infResp><respSeg>1</respSeg><CNPJ>11222333000181</CNPJ></infResp>"}},
        // the moments keep the offsets they were written with
        {"fuso-de-outro-estado.xml",
         {"<dhEmi>2024-03-15T10:30:00-05:00</dhEmi>", "<dhIniViagem>2024-03-15T11:00:00-04:00</dhIniViagem>"}},
        // an optional zero that was written stays
        {"veiculos-em-linhas.xml", {"<UF>SP</UF></veicTracao>", "<UF>PR</UF></veicReboque>"}},
        // zeros the schema takes: an issuer's CEP, an insurance's CNPJ and the places of a full load
        {"cep-e-seguro-zerados.xml",
         {"<CEP>00000000</CEP><UF>SP</UF></enderEmit>",
          "<seg><infResp><respSeg>1</respSeg><CNPJ>00000000000000</CNPJ></infResp><infSeg><xSeg>SEGURADORA</xSeg>"
          "<CNPJ>33000167000101</CNPJ></infSeg><nApol>123</nApol></seg>",
          "<infLotacao><infLocalCarrega><CEP>00000000</CEP></infLocalCarrega><infLocalDescarrega><CEP>00000000"
          "</CEP></infLocalDescarrega></infLotacao>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TMDFe m;
        Read(Fixture(c.file), m);
        const Written w = Write(m);
        EXPECT_TRUE(w.ok) << Joined(w.alerts);
        for (const std::string& piece : c.pieces) EXPECT_NE(w.xml.find(piece), std::string::npos) << piece << "\n" << w.xml;
        const SchemaCheck check = ValidateWithSchema(Sign(w.xml));
        EXPECT_TRUE(check.valid) << check.output;
    }
}

// Another program's insurance: before the documents, and with its responsible
// straight under seg instead of in infResp. What was read is written back in
// the schema's own form; a seg that names no responsible is refused.
TEST_F(ManifestReadBack, AnInsuranceOutOfItsPlaceOrWithoutInfRespIsWrittenBackOrRefused) {
    const std::string base = Fixture("cep-e-seguro-zerados.xml");
    const std::string insurer = "<infSeg><xSeg>SEGURADORA</xSeg><CNPJ>33000167000101</CNPJ></infSeg>";
    const std::string seg = "<seg><infResp><respSeg>1</respSeg><CNPJ>00000000000000</CNPJ></infResp>" + insurer +
                            "<nApol>123</nApol></seg>";
    // The lambda below relies on this: if the fixture did not hold the group in exactly this form,
    // find would return npos and erase would throw instead of giving a readable failure.
    ASSERT_NE(base.find(seg), std::string::npos);
    // the manifest with `written` for its insurance, put before its documents
    auto with = [&](const std::string& written) {
        std::string xml = base;
        xml.erase(xml.find(seg), seg.size());
        return xml.insert(xml.find("<infDoc>"), written);
    };
    struct Case {
        const char* what;
        std::string xml;
        std::string expected;  // the written seg, or the refusal
    };
    // The second and third entries show the reordering: a respSeg with its CNPJ or CPF, found
    // loose after the insurer or the policy number, comes out first and wrapped in infResp, and
    // the other elements follow it.
    const Case cases[] = {
        {"as the schema has it, before the documents", with(seg), seg},
        {"the responsible under seg, after the insurer",
         with("<seg>" + insurer + "<respSeg>2</respSeg><CNPJ>11444777000161</CNPJ><nApol>123</nApol></seg>"),
         "<seg><infResp><respSeg>2</respSeg><CNPJ>11444777000161</CNPJ></infResp>" + insurer +
             "<nApol>123</nApol></seg>"},
        {"the responsible under seg, a person",
         with("<seg><nApol>9</nApol><respSeg>2</respSeg><CPF>11144477735</CPF><nAver>7</nAver></seg>"),
         "<seg><infResp><respSeg>2</respSeg><CPF>11144477735</CPF></infResp><nApol>9</nApol><nAver>7</nAver></seg>"},
        {"no responsible at all", with("<seg>" + insurer + "<nApol>123</nApol></seg>"),
         "O grupo <seg> do MDF-e não tem o responsável pelo seguro (infResp)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMDFe m;
        const std::string refusal = test::MessageOf([&] { Read(c.xml, m); });
        // Tells the two kinds of expectation apart by how they begin. Searching anywhere would not
        // do, since the refusal itself mentions the seg tag at position 8; rfind with position 0
        // can match only at the start.
        if (c.expected.rfind("<seg>", 0) != 0) {
            EXPECT_EQ(refusal, c.expected);
            continue;
        }
        // The text MessageOf gives when the call threw nothing, so only a manifest that was read
        // goes on to be written.
        ASSERT_EQ(refusal, "(nothing raised)");
        const Written w = Write(m);
        EXPECT_TRUE(w.ok) << Joined(w.alerts);
        EXPECT_NE(w.xml.find(c.expected), std::string::npos) << w.xml;
        const SchemaCheck check = ValidateWithSchema(Sign(w.xml));
        EXPECT_TRUE(check.valid) << check.output;
    }
}

// A CEP the schema refuses is refused naming its group, never padded into another.
TEST_F(ManifestReadBack, ACepTheSchemaRefusesIsRefusedNamingItsGroup) {
    const std::string base = Fixture("cep-e-seguro-zerados.xml");
    struct Case {
        std::string from, to, message;
    };
    // Each search text includes a neighbouring tag because the fixture holds the same zero CEP in
    // several groups and the replacement must hit the intended one. The new values are seven
    // digits, a letter in the last place and an empty element.
    const Case cases[] = {
        {"<CEP>00000000</CEP><UF>SP</UF>", "<CEP>1001000</CEP><UF>SP</UF>",
         "Tag <CEP> de <enderEmit> com valor inválido: \"1001000\" (o CEP tem 8 dígitos)."},
        {"<infLocalCarrega><CEP>00000000</CEP>", "<infLocalCarrega><CEP>0100100A</CEP>",
         "Tag <CEP> de <infLocalCarrega> com valor inválido: \"0100100A\" (o CEP tem 8 dígitos)."},
        {"<infLocalDescarrega><CEP>00000000</CEP>", "<infLocalDescarrega><CEP/>",
         "Tag <CEP> de <infLocalDescarrega> com valor inválido: \"\" (o CEP tem 8 dígitos)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string xml = base;
        ASSERT_NE(xml.find(c.from), std::string::npos);
        xml.replace(xml.find(c.from), c.from.size(), c.to);
        TMDFe m;
        EXPECT_EQ(test::MessageOf([&] { Read(xml, m); }), c.message);
    }
}

// The present pieces must survive although their value may be zero; the absent tags must not
// appear, because the text that was read did not have them.
TEST_F(ManifestReadBack, NothingIsInventedAndNoWrittenZeroIsDropped) {
    const std::string base = Fixture("cte-tpemit2.xml");
    auto with = [&](const std::string& from, const std::string& to) {
        std::string xml = base;
        xml.replace(xml.find(from), from.size(), to);
        return xml;
    };
    struct Case {
        const char* what;
        std::string xml;
        std::vector<std::string> present, absent;
    };
    const std::string waterway =
        "<aquav><irin>PP1234</irin><tpEmb>01</tpEmb><cEmbar>EMB1</cEmbar><xEmbar>BARCO</xEmbar><nViag>1</nViag>"
        "<cPrtEmb>BRSSZ</cPrtEmb><cPrtDest>BRRIO</cPrtDest></aquav>";
    // Some entries chain a second replace at an offset computed in base, not in the edited copy.
    // This holds only while the first edit leaves that offset alone: changing modal 1 to 3 keeps
    // the length, and the longer totals must stand after the capacity. The 20 is the length of the
    // whole capKG element (7 + 5 + 8), and the 7 takes in the closing rodo tag.
    const Case cases[] = {
        {"zeros of the totals and of the tractor",
         with("<tot><qCTe>2</qCTe>", "<tot><qCTe>0</qCTe><qMDFe>0</qMDFe>")
             .replace(base.find("<capKG>20000</capKG>"), 20, "<capKG>0</capKG>"),
         {"<qCTe>0</qCTe>", "<qMDFe>0</qMDFe>", "<capKG>0</capKG>"},
         {}},
        {"a payment without the advance indicator",
         with("<infANTT><RNTRC>12345678</RNTRC></infANTT>",
              "<infANTT><RNTRC>12345678</RNTRC><infPag><xNome>CONTRATANTE</xNome><CNPJ>11444777000161</CNPJ>"
              "<vContrato>100.00</vContrato><indPag>0</indPag><infBanc><PIX>pix@exemplo.com</PIX></infBanc>"
              "</infPag></infANTT>"),
         {"<indPag>0</indPag>"},
         {"indAntecipaAdiant"}},
        {"a waterway without its navigation type",
         with("<modal>1</modal>", "<modal>3</modal>")
             .replace(base.find("<rodo>"), base.find("</rodo>") + 7 - base.find("<rodo>"), waterway),
         {"<cPrtDest>BRRIO</cPrtDest>"},
         {"tpNav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMDFe m;
        Read(c.xml, m);
        // The base fixture has issuer type 2, for which the writer refuses CT-e, so the type is
        // switched before writing.
        m.Ide.tpEmit = emPrestadorServico;
        const Written w = Write(m);
        for (const std::string& piece : c.present) EXPECT_NE(w.xml.find(piece), std::string::npos) << piece;
        for (const std::string& piece : c.absent) EXPECT_EQ(w.xml.find(piece), std::string::npos) << piece;
    }
}

TEST_F(ManifestReadBack, AnAuthorisedManifestKeepsItsKeyAndTellsOfADisagreement) {
    TMDFe source;
    FillRoad(source);
    // The protocol number and status 100 are set before writing so that the text read back counts
    // as authorised. The draft at the end has neither and gets a new key.
    source.procMDFe.nProt = "935240000012345";
    source.procMDFe.cStat = 100;
    const std::string authorised = Write(source).xml;
    const std::string id = source.infMDFe.Id;

    // its number changed by hand: the key stays the authorised one, with an alert
    TMDFe read;
    Read(authorised, read);
    // The number goes from 123 to 124, so the key that is kept no longer agrees with the fields.
    // The writer answers with ok false and one alert instead of throwing, and still produces the
    // text.
    read.Ide.nMDF += 1;
    const Written w = Write(read);
    EXPECT_NE(w.xml.find("Id=\"" + id + "\""), std::string::npos);
    EXPECT_EQ(read.infMDFe.Id, id);
    EXPECT_FALSE(w.ok);
    ASSERT_EQ(w.alerts.size(), 1u);
    EXPECT_NE(w.alerts[0].find("não corresponde aos seus campos"), std::string::npos) << w.alerts[0];

    // a manifest not yet authorised gets the key of its fields
    TMDFe draft;
    FillRoad(draft);
    Write(draft);
    const std::string first = draft.infMDFe.Id;
    // The same change of number as above, but without a protocol the second Write computes the key
    // again and replaces the first Id.
    draft.Ide.nMDF += 1;
    Write(draft);
    EXPECT_NE(draft.infMDFe.Id, first);
}

TEST_F(ManifestReadBack, ATextThatIsNoManifestIsRefusedSayingWhy) {
    struct Case {
        const char* file;
        std::string message;
    };
    const Case cases[] = {
        {"ruim-truncado.xml", "O MDF-e está incompleto: o elemento MDFe não termina."},
        {"ruim-protocolo-cortado.xml", "O protocolo de autorização (protMDFe) do MDF-e está incompleto."},
        {"ruim-namespace-nfe.xml",
         "O texto não é um MDF-e: o elemento MDFe é do namespace http://www.portalfiscal.inf.br/nfe."},
        {"ruim-nfe.xml", "O texto não é um MDF-e: não há o elemento MDFe."},
        {"ruim-sem-modal.xml", "O MDF-e não tem o grupo do modal (infModal)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TMDFe m;
        EXPECT_EQ(test::MessageOf([&] { Read(Fixture(c.file), m); }), c.message);
        // and through the collection, which keeps nothing of it
        TQkMDFe component;
        // Loading from a string must give the reader's reason word for word, with no file name or
        // line put in front.
        EXPECT_EQ(test::MessageOf([&] { component.Manifestos().LoadFromString(Fixture(c.file)); }), c.message);
    }
    // a manifest cut short after a whole one is refused naming the file and the line it starts on
    const std::string whole = Fixture("cte-tpemit1.xml");
    const std::string line = std::to_string(1 + std::count(whole.begin(), whole.end(), '\n'));
    test::TempDir dir;
    test::WriteFile(dir / "lote.xml", whole + Fixture("ruim-truncado.xml"));
    TQkMDFe component;
    EXPECT_EQ(test::MessageOf([&] { component.Manifestos().LoadFromFile((dir / "lote.xml").string()); }),
              "O arquivo " + (dir / "lote.xml").string() + " foi recusado no documento da linha " + line +
                  ": O MDF-e está incompleto: o elemento MDFe não termina.");
    // Loading a file is all or nothing: the first manifest was whole, yet it is not kept once the
    // second is refused.
    EXPECT_EQ(component.Manifestos().Count(), 0);
    // elements nested past any manifest's, megabytes of them
    std::string nested = Fixture("cte-tpemit2.xml");
    std::string deep;
    // These 400000 opening tags of 3 characters add 1.2 million characters, none of them closed.
    // The expected message is about depth, so the reader has to stop at its limit of 32 levels
    // rather than report an unfinished element.
    for (int i = 0; i < 400000; ++i) deep += "<a>";
    nested.insert(nested.find("<tot>"), deep);
    TMDFe m;
    EXPECT_EQ(test::MessageOf([&] { Read(nested, m); }), "O MDF-e tem elementos aninhados em mais de 32 níveis (linha 2).");
}

TEST_F(ManifestReadBack, AnEventFileJoinsTheEventListAndKeepsItsMoment) {
    // Has the state, month, CNPJ, model, series and number of FillRoad's manifest. The event's Id
    // is built from ID, the event type 110112, this key and the sequence 01, in that order.
    const std::string key = "35240311222333000181580010000001231102030405";
    const std::string event =
        "<eventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><infEvento Id=\"ID110112" + key +
        "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chMDFe>" + key +
        "</chMDFe><dhEvento>2024-03-16T08:00:00-04:00</dhEvento><tpEvento>110112</tpEvento><nSeqEvento>1"
        "</nSeqEvento><detEvento versaoEvento=\"3.00\"><evEncMDFe><descEvento>Encerramento</descEvento><nProt>"
        "935240000012345</nProt><dtEnc>2024-03-16</dtEnc><cUF>33</cUF><cMun>3304557</cMun></evEncMDFe>"
        "</detEvento></infEvento></eventoMDFe>";
    test::TempDir dir;
    test::WriteFile(dir / "evento.xml", event);
    TEventoMDFe events;
    events.LoadFromFile((dir / "evento.xml").string());
    ASSERT_EQ(events.Evento.Count(), 1);
    const TInfEvento& e = events.Evento.Items(0).InfEvento;
    EXPECT_EQ(e.chMDFe, key);
    EXPECT_EQ(e.tpEvento, teEncerramento);
    EXPECT_EQ(e.detEvento.nProt, "935240000012345");
    events.GenerateXml();
    // The fixture's zone is at -03:00 on this date, so -04:00 in the output shows that the event
    // kept the offset it was read with.
    EXPECT_NE(events.Gerador.ArquivoFormatoXML.find("<dhEvento>2024-03-16T08:00:00-04:00</dhEvento>"),
              std::string::npos)
        << events.Gerador.ArquivoFormatoXML;

    test::WriteFile(dir / "nota.xml", Fixture("ruim-nfe.xml"));
    EXPECT_EQ(test::MessageOf([&] { events.LoadFromFile((dir / "nota.xml").string()); }),
              "O arquivo " + (dir / "nota.xml").string() + " não contém um evento de MDF-e (eventoMDFe).");
    // A refused file leaves the list as it was: the event loaded earlier is still the only one.
    EXPECT_EQ(events.Evento.Count(), 1);
}

}  // namespace
}  // namespace qk::mdfe
