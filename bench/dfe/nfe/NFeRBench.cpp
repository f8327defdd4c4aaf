// Reading a processed 50-item NF-e, as every purchase import and stored
// document is read; and the same note from an issuer that writes its texts
// with many entities (accented letters, quotes, ampersands, references).
#include <benchmark/benchmark.h>

#include <string>

#include "dfe/nfe/NFeR.h"

namespace {

// A description as such issuers write it.
const std::string kEntityText = "CAF&Eacute; &amp; A&Ccedil;&Uacute;CAR 1/2&quot; &lt;CX&gt; P&Atilde;O &#231;&#xE3;";

// One item, numbered by n in its number, product code, name and lot. With entities, x is a space
// plus kEntityText and goes in once after the name and twice in infAdProd, so an item carries it
// three times; without them x is empty and the markup stays the same. The amounts are equal in
// each item and agree with one another: 10 x 89.90 = 899.00, less the 12.50 discount = 886.50, of
// which 18% is 159.57.
std::string Item(int n, bool entities) {
    const std::string i = std::to_string(n);
    const std::string x = entities ? " " + kEntityText : "";
    return "    <det nItem=\"" + i + "\">\r\n"
           "      <prod><cProd>P" + i + "</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO DE TESTE NUMERO " + i + x +
           "</xProd><NCM>18069000</NCM><CEST>1700700</CEST><CFOP>5102</CFOP><uCom>CX</uCom><qCom>10.0000</qCom>"
           "<vUnCom>89.9000000000</vUnCom><vProd>899.00</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib>"
           "<qTrib>240.0000</qTrib><vUnTrib>3.7458333333</vUnTrib><vDesc>12.50</vDesc><indTot>1</indTot>"
           "<rastro><nLote>L" + i + "</nLote><qLote>240.000</qLote><dFab>2024-02-01</dFab><dVal>2025-02-01</dVal>"
           "</rastro></prod>\r\n"
           "      <imposto><vTotTrib>245.31</vTotTrib><ICMS><ICMS10><orig>0</orig><CST>10</CST><modBC>3</modBC>"
           "<vBC>886.50</vBC><pICMS>18.0000</pICMS><vICMS>159.57</vICMS><modBCST>4</modBCST><pMVAST>35.0000</pMVAST>"
           "<vBCST>1196.78</vBCST><pICMSST>18.0000</pICMSST><vICMSST>55.85</vICMSST></ICMS10></ICMS>"
           "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>886.50</vBC><pIPI>5.0000</pIPI><vIPI>44.33</vIPI>"
           "</IPITrib></IPI><PIS><PISAliq><CST>01</CST><vBC>886.50</vBC><pPIS>1.6500</pPIS><vPIS>14.63</vPIS>"
           "</PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST><vBC>886.50</vBC><pCOFINS>7.6000</pCOFINS>"
           "<vCOFINS>67.37</vCOFINS></COFINSAliq></COFINS></imposto>\r\n"
           "      <infAdProd>Lote L" + i + " validade 01/02/2025" + x + x + "</infAdProd>\r\n"
           "    </det>\r\n";
}

// Joins a fixed head, the items, and a fixed tail of totals, instalments, signature and protocol.
// The totals do not follow `items`: they fit 50 of them, as 50 x 886.50 = 44325.00, 50 x 159.57 =
// 7978.50 and 50 x 899.00 = 44950.00. Another count gives a well-formed note whose sums differ
// from its items, enough for a measure of reading alone.
std::string ProcessedNFe(int items, bool entities) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<nfeProc versao=\"4.00\" "
        "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">\r\n"
        "  <infNFe versao=\"4.00\" Id=\"NFe35240307148925000123550010000458711305719464\">\r\n"
        "    <ide><cUF>35</cUF><cNF>30571946</cNF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie>"
        "<nNF>45871</nNF><dhEmi>2024-03-05T10:20:30-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest>"
        "<cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>4</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe>"
        "<indFinal>0</indFinal><indPres>9</indPres><procEmi>0</procEmi><verProc>ERP 5.2</verProc></ide>\r\n"
        "    <emit><CNPJ>07148925000123</CNPJ><xNome>DISTRIBUIDORA SERRA AZUL LTDA</xNome><enderEmit>"
        "<xLgr>RUA DOS TRILHOS</xLgr><nro>1200</nro><xBairro>MOOCA</xBairro><cMun>3550308</cMun>"
        "<xMun>SAO PAULO</xMun><UF>SP</UF><CEP>03168010</CEP></enderEmit><IE>111222333444</IE><CRT>3</CRT></emit>\r\n"
        "    <dest><CNPJ>33527618000163</CNPJ><xNome>MERCADINHO BOA ESPERANCA LTDA</xNome><enderDest>"
        "<xLgr>AV. BRASIL</xLgr><nro>45</nro><xBairro>CENTRO</xBairro><cMun>3509502</cMun><xMun>CAMPINAS</xMun>"
        "<UF>SP</UF></enderDest><indIEDest>1</indIEDest><IE>244555666777</IE></dest>\r\n";
    // Numbering starts at 1, so nItem runs from 1 to `items` without gaps.
    for (int n = 1; n <= items; ++n) xml += Item(n, entities);
    xml += "    <total><ICMSTot><vBC>44325.00</vBC><vICMS>7978.50</vICMS><vProd>44950.00</vProd>"
           "<vNF>47166.50</vNF></ICMSTot></total>\r\n"
           "    <transp><modFrete>0</modFrete><vol><qVol>50</qVol><esp>CAIXA</esp></vol></transp>\r\n"
           "    <cobr><fat><nFat>45871</nFat><vLiq>47166.50</vLiq></fat>";
    // The literal "00" before the digit gives three-character numbers, 001 to 006; from 10 on it
    // would give four.
    for (int d = 1; d <= 6; ++d)
        xml += "<dup><nDup>00" + std::to_string(d) + "</nDup><dVenc>2024-04-04</dVenc><vDup>7861.08</vDup></dup>";
    // The signature and certificate are runs of one letter: they give the text bulk and cannot be
    // verified. Together they add 2,544 characters whatever the number of items, which weighs much
    // on a one-item note and little on one of 500.
    xml += "</cobr>\r\n    <pag><detPag><tPag>15</tPag><vPag>47166.50</vPag></detPag></pag>\r\n"
           "    <infAdic><infCpl>Pedido PC-778</infCpl></infAdic>\r\n  </infNFe>\r\n"
           "  <Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference "
           "URI=\"#NFe35240307148925000123550010000458711305719464\"><DigestValue>q0T4rZ8m0m1Xr1zB6mYxkK2wXkA="
           "</DigestValue></Reference></SignedInfo><SignatureValue>" +
           std::string(344, 'A') + "</SignatureValue><KeyInfo><X509Data><X509Certificate>" +
           std::string(2200, 'B') +
           "</X509Certificate></X509Data></KeyInfo></Signature>\r\n</NFe>\r\n"
           "<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
           "<chNFe>35240307148925000123550010000458711305719464</chNFe><dhRecbto>2024-03-05T10:21:07-03:00"
           "</dhRecbto><nProt>135240001234567</nProt><digVal>q0T4rZ8m0m1Xr1zB6mYxkK2wXkA=</digVal><cStat>100</cStat>"
           "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>\r\n";
    return xml;
}

// `entities` comes from the BENCHMARK_CAPTURE lines below, the number of items from Arg. The text
// is built once, before the loop, so its concatenations are not timed.
void BM_ReadProcessedNFe(benchmark::State& state, bool entities) {
    const std::string xml = ProcessedNFe(static_cast<int>(state.range(0)), entities);
    for (auto _ : state) {
        // A new note and reader each time, so that every pass starts from an empty model. Their
        // construction, the handing over of the text and their destruction are therefore within
        // the time.
        qk::TNFe nfe;
        qk::TNFeR reader(nfe);
        reader.Leitor.setArquivo(xml);
        reader.ReadXml();
        // Using the item count keeps the result of the reading observable to the compiler.
        benchmark::DoNotOptimize(nfe.Det.Count());
    }
    // Counts the bytes of the raw text, with entities still in their written form. The two
    // variants differ in length for the same number of items, so bytes per second compares them
    // better than time does.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
// From 50 to 500 items the time should grow about tenfold if reading is linear; the single item
// shows mostly the cost of the fixed parts.
BENCHMARK_CAPTURE(BM_ReadProcessedNFe, plain, false)->Arg(1)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadProcessedNFe, entities, true)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
