/*
 * Builds the authority's XML answers and the database an MDF-e test starts from. The answers to a
 * manifest and to an event take the key, the digest or the event type from the request itself, so
 * one scripted function fits whatever was sent. Set-up runs the note fixture first, adds the
 * master rows and then creates the engine on series 2. A test saves notes, puts them in a manifest
 * and, if it needs the network, points the fiscal module at the authority before sending. The
 * engine works on the base fixture's modules, so it is destroyed before them.
 */
#pragma once
// A company with an NF-e and a model-58 series, two customers in two cities,
// an automatic vehicle and driver, the fiscal module and a manifest engine
// on the series; the stand-in authority's manifest answers.

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "dfe/mdfe/Manifestos.h"
#include "dfe/mdfe/QkMDFe.h"
#include "invoicing/NoteFixture.h"
#include "manifest/ManifestoEngine.h"
#include "support/PreviewTaker.h"
#include "support/ScriptedDialogs.h"

namespace qk::test {


inline const std::string kNs = "http://www.portalfiscal.inf.br/mdfe";
// The protocol number every authorisation answer here carries; tests compare the stored NPROT with
// it.
inline constexpr const char* kProt = "943240000012345";

// Returns the text of the first element with that name, whatever its attributes. The result is
// empty when the element is absent or holds child elements, because the text may not contain "<".
// The tag goes into the pattern unescaped, so it must be a plain name.
inline std::string TextOf(const std::string& xml, const std::string& tag) {
    std::smatch m;
    return std::regex_search(xml, m, std::regex("<" + tag + "[^>]*>([^<]*)</" + tag + ">")) ? m[1].str() : "";
}

// The synchronous answer to a manifest: its protocol with that status, or
// only a rejection of the message (no protocol) for a code outside 100, 110.
inline std::string SyncAnswer(const std::string& request, int cStat, const std::string& reason) {
    // The key follows the prefix Id="MDFe, which is 8 characters long, so the 44 digits start at
    // id + 8. A request without that attribute gives an empty key instead of an exception from
    // substr.
    const std::size_t id = request.find("Id=\"MDFe");
    const std::string key = id == std::string::npos ? std::string() : request.substr(id + 8, 44);
    // With 110 the outer cStat is still 100, since the message itself was processed, and 110
    // appears only inside infProt. Any other code goes in the outer cStat and no protMDFe is
    // written.
    const bool protocol = cStat == 100 || cStat == 110;
    // The digVal repeats the request's own DigestValue, so the protocol belongs to exactly the XML
    // that was signed and sent.
    return "<retMDFe xmlns=\"" + kNs + "\" versao=\"3.00\"><tpAmb>2</tpAmb><cUF>43</cUF><verAplic>RS202401</verAplic>"
           "<cStat>" + std::to_string(protocol ? 100 : cStat) + "</cStat><xMotivo>" + reason + "</xMotivo>" +
           (protocol ? "<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>RS202401</verAplic><chMDFe>" + key +
                           "</chMDFe><dhRecbto>2026-12-15T10:20:30-03:00</dhRecbto><nProt>" + kProt +
                           "</nProt><digVal>" + TextOf(request, "DigestValue") + "</digVal><cStat>" +
                           std::to_string(cStat) + "</cStat><xMotivo>" + reason + "</xMotivo></infProt></protMDFe>"
                     : std::string()) +
           "</retMDFe>";
}

// The consult of an authorised manifest.
inline std::string ConsultAnswer(const std::string& key, const std::string& digest) {
    // The digest is the caller's, because a consult request carries only the key and there is
    // nothing in it to copy a digest from.
    return "<retConsSitMDFe xmlns=\"" + kNs + "\" versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>RS202401</verAplic>"
           "<cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo><cUF>43</cUF><protMDFe versao=\"3.00\">"
           "<infProt><tpAmb>2</tpAmb><verAplic>RS202401</verAplic><chMDFe>" + key +
           "</chMDFe><dhRecbto>2026-12-15T10:20:30-03:00</dhRecbto><nProt>" + kProt + "</nProt><digVal>" + digest +
           "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt></protMDFe>"
           "</retConsSitMDFe>";
}

// The reason text is the same for every cStat, so a test with 136 differs from one with 135 in the
// code alone, and a check on the status text cannot tell them apart.
inline std::string EventAnswer(const std::string& request, int cStat) {
    const std::string key = TextOf(request, "chMDFe");
    return "<retEventoMDFe xmlns=\"" + kNs + "\" versao=\"3.00\"><infEvento Id=\"ID943240000099999\"><tpAmb>2</tpAmb>"
           "<verAplic>RS202401</verAplic><cOrgao>43</cOrgao><cStat>" + std::to_string(cStat) +
           "</cStat><xMotivo>Evento registrado e vinculado a MDF-e</xMotivo><chMDFe>" + key + "</chMDFe><tpEvento>" +
           TextOf(request, "tpEvento") + "</tpEvento><xEvento>Evento</xEvento><nSeqEvento>1</nSeqEvento>"
           "<dhRegEvento>2026-12-15T11:00:00-03:00</dhRegEvento><nProt>943240000099999</nProt></infEvento>"
           "</retEventoMDFe>";
}

struct Manifests : NoteFixture {
    void SetUp() override {
        // The base comes first: the inserts below need its database, and the engine needs its data
        // and fiscal modules.
        NoteFixture::SetUp();
        // The order matters where rows refer to others: cities come before the customers in them,
        // and person 4 before its TRANSPORTADOR row. Series 2 has 7 as its last number, so the
        // first manifest saved on it takes 8. Person 4 is the only natural person added here (TIPO
        // 'F'); 2 and 3 are companies ('J').
        for (const char* sql : {
                 "INSERT INTO CIDADE (ID, ID_PAIS, ATIVO, NOME, UF) VALUES (4304606, 1058, 'S', 'CANOAS', 'RS')",
                 "INSERT INTO CIDADE (ID, ID_PAIS, ATIVO, NOME, UF) VALUES (4305108, 1058, 'S', 'CAXIAS DO SUL', 'RS')",
                 "INSERT INTO SERIE (ID, DATA_CADASTRO, ATIVO, ID_USUARIO, NUMERO_CAIXA, MODELO, SERIE, ULTIMO_NUMERO, "
                 "SUGERE_CFOP, PRAZO_ACEITA, PRAZO_ACEITA_ENTRADA, PRAZO_CONFISSAO_DIVIDA, ACESSO_CADGERAL) "
                 "VALUES (2, '2024-01-01 10:00', 'S', 1, 0, 58, 1, 7, 5102, 'N', 'N', 'N', 'N')",
                 "INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, "
                 "ID_CIDADE, ID_PAIS, IE, IE_INDICADOR, CEP, ENDERECO, ENDER_NUMERO, ENDER_BAIRRO) VALUES (2, "
                 "'2024-01-01 10:00', 'S', 'J', 'N', '11444777000161', 'CLIENTE CANOAS', 'RS', 4304606, 1058, "
                 "'0960000019', '1', '92010000', 'RUA A', '1', 'CENTRO')",
                 "INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, "
                 "ID_CIDADE, ID_PAIS, IE, IE_INDICADOR, CEP, ENDERECO, ENDER_NUMERO, ENDER_BAIRRO) VALUES (3, "
                 "'2024-01-01 10:00', 'S', 'J', 'N', '11444777000161', 'CLIENTE CAXIAS', 'RS', 4305108, 1058, "
                 "'0960000019', '1', '95010000', 'RUA B', '2', 'CENTRO')",
                 "INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, "
                 "ID_CIDADE, ID_PAIS) VALUES (4, '2024-01-01 10:00', 'S', 'F', 'N', '52998224725', 'JOAO MOTORISTA', "
                 "'RS', 4314902, 1058)",
                 "INSERT INTO TRANSPORTADOR (ID_PESSOA, DATA_CADASTRO, ATIVO, MANIFESTO_CONDUTOR_INCAUTOM) "
                 "VALUES (4, '2024-01-01 10:00', 'S', 'S')",
                 "INSERT INTO VEICULO (ID, DATA_CADASTRO, ATIVO, PLACA, RENAVAM, DESCRICAO, TARA, CAPKG, CAPM3, TPROD, "
                 "TPCAR, UFLICENCIADO, PROP_DOCUMENTO, INCLUIR_AUTOMATICO) VALUES (1, '2024-01-01 10:00', 'S', "
                 "'ABC1D23', '12345678901', 'CAMINHAO', 9000, 14000, 60, 1, 2, 'RS', '1234567890123', 'S')",
             })
            Exec(sql);
        component = &dfe->QkMDFe1;
        // The last argument is the ID of the series, not its number: the row with ID 2 has series
        // number 1.
        engine58 = std::make_unique<manifest::ManifestoEngine>(*dm, *dfe, *component, 2);
    }
    void TearDown() override {
        // The engine was built on references to dm and dfe, so it must go before the base tears
        // them down.
        engine58.reset();
        NoteFixture::TearDown();
    }

    // A saved note to that recipient with two pens.
    int SavedNote(int recipient) {
        NewNoteWith({{1, 2, 10.0}});
        // The recipient is set before the save so that the stored note already has its city, which
        // the manifest takes its destination from.
        engine->CopyRecipient(recipient);
        engine->SaveNote();
        // The note's ID also serves as the ID of its volume row, so several notes in one test do
        // not collide.
        const int id = engine->NoteId();
        // its volume gives the manifest its cargo's weight
        Exec("INSERT INTO NOTA_TRANSPVOLUME (ID, DATA_CADASTRO, ATIVO, ID_NOTA, QUANTIDADE, PESO_BRUTO_KG) VALUES (" +
             std::to_string(id) + ", '2024-01-01 10:00', 'S', " + std::to_string(id) + ", 1, 12.5)");
        return id;
    }

    // The fiscal module's MDF-e component at the stand-in, from the settings
    // files the NF-e's set-up writes (RS homologation, its client certificate).
    void UseManifestAuthority() {
        UseAuthority();
        // The schema path is added after UseAuthority has written the settings files and before
        // LoadAllSettings reads them; in another order the component would not get it.
        IniFile(dir / "ConfigPath.ini").WriteString("ConfigPath", "edtPathSchemasMDFe", test::SchemaDir("mdfe").string());
        dfe->LoadAllSettings();
        // a failure the tests do not expect ends at the retry question
        dialogs.answers.assign(8, ui::MsgButton::No);
        // These checks stop a settings problem from showing up later as an odd send failure. The
        // state and environment matter most, as the service addresses below are given only for the
        // section of RS in homologation.
        mdfe::TConfiguracoesMDFe& c = component->Configuracoes();
        EXPECT_EQ(c.WebServices().UF(), "RS");
        EXPECT_EQ(c.WebServices().Ambiente, taHomologacao);
        EXPECT_EQ(c.Certificados().ArquivoPFX(), authority->ClientPfx().string());
        EXPECT_EQ(c.Geral().VersaoDF, mdfe::ve300);
        // The authority's certificate comes from its own CA, which the component has to know to
        // accept the HTTPS connection.
        component->SSL().ArquivoCA = authority->CaFile().string();
        c.WebServices().setParams({"[MDFe_RS_H]", "MDFeRecepcaoSinc_3.00=" + authority->Url("MDFeRecepcaoSinc"),
                                   "MDFeConsultaProtocolo_3.00=" + authority->Url("MDFeConsulta"),
                                   "RecepcaoEvento_3.00=" + authority->Url("MDFeRecepcaoEvento"),
                                   "URL-QRCode=https://127.0.0.1/mdfe/qrCode"});
        // Loaded after setParams, so that the addresses just given are the ones in use.
        component->LoadServicesIni(false);
    }

    // A new manifest carrying those notes, saved.
    void SavedManifest(const std::vector<int>& notes) {
        engine58->NewManifest();
        for (int note : notes) engine58->AddNFe(note);
        engine58->SaveManifest();
    }

    // The leading zero turns an empty value into 0 where stoi would throw, and leaves a number as
    // it is: "8" becomes "08", read as 8. The query has no condition, so it suits a test with a
    // single manifest.
    int Stored(const char* column) { return std::stoi("0" + Scalar("SELECT " + std::string(column) + " FROM MANIFESTO")); }

    // Points into dfe and is not owned; it is set in SetUp and valid until the base's TearDown.
    mdfe::TQkMDFe* component = nullptr;
    test::PreviewTaker previews;
    std::unique_ptr<manifest::ManifestoEngine> engine58;
};

}  // namespace qk::test
