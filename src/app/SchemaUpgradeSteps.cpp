#include "app/SchemaUpgradeSteps.h"

#include <stdexcept>

#include "platform/text/Strings.h"

namespace qk::app {

namespace {


// These two go out as one line per column and constraint, with Windows line
// breaks between the lines.
constexpr std::string_view kCreateNotaItemRastro =
    "CREATE TABLE NOTA_ITEM_RASTRO (\r\n"
    "ID INTEGER NOT NULL,\r\n"
    "DATA_CADASTRO VARCHAR(20) NOT NULL,\r\n"
    "ULTIMA_EDICAO VARCHAR(20),\r\n"
    "ATIVO CHAR(1) NOT NULL,\r\n"
    "ID_NOTA INTEGER NOT NULL,\r\n"
    "ID_NOTA_ITEM INTEGER NOT NULL,\r\n"
    "ID_ITEM INTEGER NOT NULL,\r\n"
    "ID_ESTOQUE_MOVRASTRO INTEGER,\r\n"
    "NUMERO_LOTE VARCHAR(20) NOT NULL,\r\n"
    "CODIGO_AGREGACAO VARCHAR(20),\r\n"
    "QUANTIDADE_LOTE DOUBLE PRECISION NOT NULL,\r\n"
    "DATA_PRODUCAO DATE NOT NULL,\r\n"
    "DATA_VALIDADE DATE NOT NULL,\r\n"
    "CONSTRAINT PK_NOTA_ITEM_RASTRO PRIMARY KEY (ID),\r\n"
    "CONSTRAINT FK_NOTA_ITEM_RASTRO_1 FOREIGN KEY (ID_NOTA) REFERENCES NOTA (ID),\r\n"
    "CONSTRAINT FK_NOTA_ITEM_RASTRO_2 FOREIGN KEY (ID_NOTA_ITEM) REFERENCES NOTA_ITEM (ID),\r\n"
    "CONSTRAINT FK_NOTA_ITEM_RASTRO_3 FOREIGN KEY (ID_ITEM) REFERENCES ESTOQUE_ITEM (ID),\r\n"
    "CONSTRAINT FK_NOTA_ITEM_RASTRO_4 FOREIGN KEY (ID_ESTOQUE_MOVRASTRO) REFERENCES ESTOQUE_MOVRASTRO (ID)\r\n"
    ")";

constexpr std::string_view kCreateNotaItemArma =
    "CREATE TABLE NOTA_ITEM_ARMA (\r\n"
    "ID INTEGER NOT NULL,\r\n"
    "DATA_CADASTRO VARCHAR(20) NOT NULL,\r\n"
    "ULTIMA_EDICAO VARCHAR(20),\r\n"
    "ATIVO CHAR(1) NOT NULL,\r\n"
    "ID_NOTA INTEGER NOT NULL,\r\n"
    "ID_NOTA_ITEM INTEGER NOT NULL,\r\n"
    "ID_ITEM INTEGER NOT NULL,\r\n"
    "TPARMA INTEGER NOT NULL,\r\n"
    "NSERIE VARCHAR(15) NOT NULL,\r\n"
    "NCANO VARCHAR(15) NOT NULL,\r\n"
    "DESCRICAO VARCHAR(256) NOT NULL,\r\n"
    "CONSTRAINT PK_NOTA_ITEM_ARMA PRIMARY KEY (ID),\r\n"
    "CONSTRAINT FK_NOTA_ITEM_ARMA_1 FOREIGN KEY (ID_NOTA) REFERENCES NOTA (ID),\r\n"
    "CONSTRAINT FK_NOTA_ITEM_ARMA_2 FOREIGN KEY (ID_NOTA_ITEM) REFERENCES NOTA_ITEM (ID),\r\n"
    "CONSTRAINT FK_NOTA_ITEM_ARMA_3 FOREIGN KEY (ID_ITEM) REFERENCES ESTOQUE_ITEM (ID)\r\n"
    ")";

constexpr std::string_view kCreateManifestacaoNsu =
    "CREATE TABLE MANIFESTACAO_NSU (ID INTEGER NOT NULL, DATA_CADASTRO VARCHAR(20) NOT NULL, "
    "ULTIMA_EDICAO VARCHAR(20), ATIVO CHAR(1) NOT NULL, DOCUMENTO VARCHAR(14) NOT NULL, AMBIENTE INTEGER NOT NULL, "
    "ULTIMO_NSU VARCHAR(20) NOT NULL, MAXIMO_NSU VARCHAR(20), CONSULTAR_APOS VARCHAR(20), "
    "CONSTRAINT PK_MANIFESTACAO_NSU PRIMARY KEY (ID), "
    "CONSTRAINT UK_MANIFESTACAO_NSU_DOCUMENTO UNIQUE (DOCUMENTO, AMBIENTE))";

constexpr std::string_view kCreateObsNota =
    "CREATE TABLE OBS_NOTA (ID INTEGER NOT NULL, DATA_CADASTRO VARCHAR(20) NOT NULL, ULTIMA_EDICAO VARCHAR(20), "
    "ATIVO CHAR(1) NOT NULL, OBS BLOB SUB_TYPE 1, AUTOMATICO CHAR(1) NOT NULL, CONSTRAINT PK_OBS_NOTA PRIMARY KEY (ID))";

constexpr std::string_view kCreateCaixa =
    "CREATE TABLE CAIXA (ID INTEGER NOT NULL, DATA_CADASTRO VARCHAR(20) NOT NULL, ULTIMA_EDICAO VARCHAR(20), "
    "ATIVO CHAR(1) NOT NULL, ID_PESSOA INTEGER, ID_CONTA INTEGER, ID_NOTA INTEGER, ID_PEDIDO INTEGER, "
    "ES CHAR(1) NOT NULL, DATA_REGISTRO DATE NOT NULL, VALOR_REGISTRO DOUBLE PRECISION NOT NULL, "
    "OBS VARCHAR(1000), CONSTRAINT PK_CAIXA PRIMARY KEY (ID), "
    "CONSTRAINT FK_CAIXA_1 FOREIGN KEY (ID_PESSOA) REFERENCES PESSOA (ID), "
    "CONSTRAINT FK_CAIXA_2 FOREIGN KEY (ID_CONTA) REFERENCES CONTA (ID))";

constexpr std::string_view kCreatePedidoPagamento =
    "CREATE TABLE PEDIDO_PAGAMENTO (ID INTEGER NOT NULL, DATA_CADASTRO VARCHAR(20) NOT NULL, "
    "ULTIMA_EDICAO VARCHAR(20), ATIVO CHAR(1) NOT NULL, ID_PEDIDO INTEGER NOT NULL, "
    "ID_FORMA_PAGAMENTO INTEGER NOT NULL, AVISTA_APRAZO CHAR(1) NOT NULL, "
    "VALOR_PAGAMENTO DOUBLE PRECISION NOT NULL, VALOR_TROCO DOUBLE PRECISION NOT NULL, "
    "CONSTRAINT PK_PEDIDO_PAGAMENTO PRIMARY KEY (ID), "
    "CONSTRAINT FK_PEDIDO_PAGAMENTO_1 FOREIGN KEY (ID_PEDIDO) REFERENCES PEDIDO (ID), "
    "CONSTRAINT FK_PEDIDO_PAGAMENTO_2 FOREIGN KEY (ID_FORMA_PAGAMENTO) REFERENCES FORMA_PAGAMENTO (ID))";

constexpr std::string_view kCreateBoletoRemessa =
    "CREATE TABLE BOLETO_REMESSA (ID INTEGER NOT NULL, DATA_CADASTRO VARCHAR(20) NOT NULL, "
    "ULTIMA_EDICAO VARCHAR(20), ATIVO CHAR(1) NOT NULL, ID_BANCO INTEGER NOT NULL, "
    "CODIGO_BACEN CHAR(3) NOT NULL, NUMERO_REMESSA VARCHAR(100), SITUACAO VARCHAR(100), "
    "DATA_GERADO VARCHAR(20), CEDENTE_CODIGO VARCHAR(20), CEDENTE_NOME VARCHAR(100), "
    "CEDENTE_DOCUMENTO VARCHAR(20), CEDENTE_UF CHAR(2), CEDENTE_CIDADE VARCHAR(100), "
    "CEDENTE_CEP VARCHAR(8), CEDENTE_ENDERECO VARCHAR(100), CEDENTE_ENDER_NUMERO VARCHAR(100), "
    "CEDENTE_ENDER_BAIRRO VARCHAR(100), CEDENTE_ENDER_COMPLEMENTO VARCHAR(100), "
    "CEDENTE_AGENCIA_NUMERO VARCHAR(20), CEDENTE_AGENCIA_DIGITO VARCHAR(5), "
    "CEDENTE_CONTA_NUMERO VARCHAR(20), CEDENTE_CONTA_DIGITO VARCHAR(20), "
    "CONSTRAINT PK_BOLETO_REMESSA PRIMARY KEY (ID), "
    "CONSTRAINT FK_BOLETO_REMESSA_1 FOREIGN KEY (ID_BANCO) REFERENCES BANCO (ID))";

constexpr std::string_view kCreateBoletoTitulo =
    "CREATE TABLE BOLETO_TITULO (ID INTEGER NOT NULL, DATA_CADASTRO VARCHAR(20) NOT NULL, "
    "ULTIMA_EDICAO VARCHAR(20), ATIVO CHAR(1) NOT NULL, ID_REMESSA INTEGER NOT NULL, "
    "ID_CONTA INTEGER, ID_PESSOA INTEGER, SACADO_NOME VARCHAR(100), SACADO_DOCUMENTO VARCHAR(20), "
    "SACADO_UF CHAR(2), SACADO_CIDADE VARCHAR(100), SACADO_CEP VARCHAR(8), SACADO_ENDERECO VARCHAR(100), "
    "SACADO_ENDER_NUMERO VARCHAR(100), SACADO_ENDER_BAIRRO VARCHAR(100), "
    "SACADO_ENDER_COMPLEMENTO VARCHAR(100), FRASE_OBS VARCHAR(40), "
    "PERC_MULTA DOUBLE PRECISION NOT NULL, PERC_JUROS_MES DOUBLE PRECISION NOT NULL, "
    "PERC_DESCONTO_VENCIMENTO DOUBLE PRECISION NOT NULL, PROTESTAR CHAR(1) NOT NULL, "
    "QTDE_DIAS_PROTESTO INTEGER NOT NULL, QTDE_DIAS_MULTA INTEGER NOT NULL, "
    "DATA_DOCUMENTO DATE NOT NULL, DATA_VENCIMENTO DATE NOT NULL, DATA_PROCESSAMENTO DATE NOT NULL, "
    "NUMERO_DOCUMENTO VARCHAR(100), NOSSO_NUMERO VARCHAR(100), SEU_NUMERO VARCHAR(100), "
    "ESPECIE_DOCUMENTO VARCHAR(100), CARTEIRA VARCHAR(100), CARTEIRA_ENVIO VARCHAR(10), "
    "CODIGO_ACEITE VARCHAR(10), CODIGO_COMANDO VARCHAR(10), CODIGO_GERACAO VARCHAR(10), "
    "CODIGO_MORA VARCHAR(10), CODIGO_DESCONTO VARCHAR(10), "
    "VALOR_DOCUMENTO DOUBLE PRECISION NOT NULL, VALOR_ABATIMENTO DOUBLE PRECISION NOT NULL, "
    "VALOR_MORAJUROS DOUBLE PRECISION NOT NULL, VALOR_DESCONTO DOUBLE PRECISION NOT NULL, "
    "VALOR_MULTA DOUBLE PRECISION NOT NULL, DATA_MORAJUROS DATE, DATA_MULTA DATE, DATA_DESCONTO DATE, "
    "DATA_ABATIMENTO DATE, DATA_PROTESTO DATE, INSTRUCAO_01 VARCHAR(10), INSTRUCAO_02 VARCHAR(10), "
    "MENSAGEM VARCHAR(1000), CONSTRAINT PK_BOLETO_TITULO PRIMARY KEY (ID), "
    "CONSTRAINT FK_BOLETO_TITULO_1 FOREIGN KEY (ID_REMESSA) REFERENCES BOLETO_REMESSA (ID), "
    "CONSTRAINT FK_BOLETO_TITULO_2 FOREIGN KEY (ID_CONTA) REFERENCES CONTA (ID), "
    "CONSTRAINT FK_BOLETO_TITULO_3 FOREIGN KEY (ID_PESSOA) REFERENCES PESSOA (ID))";

constexpr std::string_view kCreateBoletoRemessaArquivo =
    "CREATE TABLE BOLETO_REMESSA_ARQUIVO (ID INTEGER NOT NULL, DATA_CADASTRO VARCHAR(20) NOT NULL, "
    "ULTIMA_EDICAO VARCHAR(20), ATIVO CHAR(1) NOT NULL, ID_REMESSA INTEGER NOT NULL, "
    "CODIGO_BACEN CHAR(3) NOT NULL, SITUACAO CHAR(1) NOT NULL, ARQUIVO VARCHAR(255) NOT NULL, "
    "CHAVE_ARQUIVO VARCHAR(300) NOT NULL, ESTACAO VARCHAR(100), CAMINHO VARCHAR(1000), "
    "CONTEUDO BLOB SUB_TYPE 0, CONTEUDO_PDF BLOB SUB_TYPE 0, "
    "CONSTRAINT PK_BOLETO_REMESSA_ARQUIVO PRIMARY KEY (ID))";

// The file each remittance names becomes its first row; of two remittances of one bank naming the same
// file, the first one's (the grouped names are read once, not per remittance).
constexpr std::string_view kCopyRemittanceFiles =
    "INSERT INTO BOLETO_REMESSA_ARQUIVO (ID, DATA_CADASTRO, ATIVO, ID_REMESSA, CODIGO_BACEN, SITUACAO, ARQUIVO, "
    "CHAVE_ARQUIVO, ESTACAO, CAMINHO, CONTEUDO) "
    "SELECT GEN_ID(GEN_BOLETO_REMESSA_ARQUIVO, 1), R.DATA_CADASTRO, 'S', R.ID, R.CODIGO_BACEN, 'G', "
    "TRIM(R.ARQUIVO_REMESSA), TRIM(R.CODIGO_BACEN) || '/' || UPPER(TRIM(R.ARQUIVO_REMESSA)), R.ESTACAO_REMESSA, "
    "R.CAMINHO_REMESSA, R.CONTEUDO_REMESSA "
    "FROM BOLETO_REMESSA R "
    "JOIN (SELECT MIN(O.ID) ID FROM BOLETO_REMESSA O WHERE COALESCE(TRIM(O.ARQUIVO_REMESSA), '') <> '' "
    "GROUP BY O.CODIGO_BACEN, UPPER(TRIM(O.ARQUIVO_REMESSA))) F ON (F.ID = R.ID) "
    "WHERE NOT EXISTS (SELECT 1 FROM BOLETO_REMESSA_ARQUIVO A WHERE A.ID_REMESSA = R.ID)";

// A valid yyyymmdd becomes its date; anything else (0, NULL, 20240231, ...)
// is left NULL here and gets the fallback of the next step.
constexpr std::string_view kFillJourneyStartFromInteger =
    "UPDATE MANIFESTO SET DATA_INIVIAGEM = "
    "DATEADD(MOD(DATA_INIVIAGEM_INT, 100) - 1 DAY TO "
    "DATEADD(MOD(DATA_INIVIAGEM_INT / 100, 100) - 1 MONTH TO "
    "DATEADD(DATA_INIVIAGEM_INT / 10000 - 1900 YEAR TO DATE '1900-01-01'))) "
    "WHERE DATA_INIVIAGEM IS NULL AND MOD(DATA_INIVIAGEM_INT, 100) >= 1 "
    "AND MOD(DATA_INIVIAGEM_INT, 100) <= CASE "
    "WHEN DATA_INIVIAGEM_INT BETWEEN 19000101 AND 29991231 "
    "AND MOD(DATA_INIVIAGEM_INT / 100, 100) BETWEEN 1 AND 12 "
    "THEN EXTRACT(DAY FROM DATEADD(-1 DAY TO "
    "DATEADD(MOD(DATA_INIVIAGEM_INT / 100, 100) MONTH TO "
    "DATEADD(DATA_INIVIAGEM_INT / 10000 - 1900 YEAR TO DATE '1900-01-01')))) "
    "ELSE 0 END";

// Bradesco banks whose code still waits in the convênio.
constexpr std::string_view kBradescoConvenios =
    "SELECT COUNT(*) CONTA FROM BANCO WHERE CODIGO_BACEN IN ('237', '274') AND CONVENIO IS NOT NULL";

// A manifest's journey starts, unless told otherwise, on its emission day.
constexpr std::string_view kFillJourneyStartFallback =
    "UPDATE MANIFESTO SET DATA_INIVIAGEM = COALESCE(DATA_EMISSAO, CURRENT_DATE) "
    "WHERE DATA_INIVIAGEM IS NULL";

// Of a month two stations doubled, the first row is kept, holding what the
// balance rebuild writes for it: the latest earlier month's row, then the
// month's active entries, those with a CFOP averaging the cost (rounded half
// to even at four places, the exact product x * 10000 read as P + E), then
// its exits; the month's other active rows go. Months in order, so a doubled
// month opens from the one before it as rewritten. Only the doubled months
// the grouping finds are touched, each through the item's index: the work
// grows with the table, not with its square.
// The block's variables are written ": NAME", a blank after the colon, so the
// statement reaches the engine as it stands rather than with parameters.
constexpr std::string_view kMergeDoubledBalances =
    "EXECUTE BLOCK AS\n"
    "  DECLARE FUNCTION ROUNDED(X DOUBLE PRECISION) RETURNS DOUBLE PRECISION AS\n"
    "    DECLARE P DOUBLE PRECISION;\n"
    "    DECLARE E DOUBLE PRECISION;\n"
    "    DECLARE H DOUBLE PRECISION;\n"
    "    DECLARE F BIGINT;\n"
    "  BEGIN\n"
    "    P = X * 10000;\n"
    "    H = X * 134217729;\n"
    "    H = H - (H - X);\n"
    "    E = (H * 10000 - P) + (X - H) * 10000;\n"
    "    F = FLOOR(P);\n"
    "    IF (P - F > 0.5 OR (P - F = 0.5 AND (E > 0 OR (E = 0 AND MOD(F, 2) <> 0)))) THEN F = F + 1;\n"
    "    RETURN F / 10000e0;\n"
    "  END\n"
    "  DECLARE ITEM INTEGER;\n"
    "  DECLARE Y INTEGER;\n"
    "  DECLARE M INTEGER;\n"
    "  DECLARE KEPT INTEGER;\n"
    "  DECLARE FIRST_DAY DATE;\n"
    "  DECLARE B DOUBLE PRECISION;\n"
    "  DECLARE C DOUBLE PRECISION;\n"
    "  DECLARE Q DOUBLE PRECISION;\n"
    "  DECLARE V DOUBLE PRECISION;\n"
    "  DECLARE CF VARCHAR(4);\n"
    "BEGIN\n"
    "  FOR SELECT ID_ITEM, ANO, MES, MIN(ID) FROM ESTOQUE_SALDO WHERE ATIVO = 'S'\n"
    "      GROUP BY ID_ITEM, ANO, MES HAVING COUNT(*) > 1 ORDER BY ID_ITEM, ANO, MES\n"
    "      INTO ITEM, Y, M, KEPT DO\n"
    "  BEGIN\n"
    "    B = 0;\n"
    "    C = 0;\n"
    "    SELECT FIRST 1 SALDO, VALOR_CUSTO_MEDIO FROM ESTOQUE_SALDO\n"
    "      WHERE ID_ITEM = : ITEM AND ANO * 100 + MES < : Y * 100 + : M\n"
    "      ORDER BY ANO DESC, MES DESC, ID INTO B, C;\n"
    "    C = ROUNDED(C);\n"
    "    FIRST_DAY = DATEADD(M - 1 MONTH TO DATEADD(Y - 2000 YEAR TO DATE '2000-01-01'));\n"
    "    FOR SELECT QUANTIDADE, VALOR_UNITARIO, CFOP FROM ESTOQUE_MOVIMENTO\n"
    "        WHERE ID_ITEM = : ITEM AND ES = 'E' AND ATIVO = 'S'\n"
    "        AND DATA_MOVIMENTO BETWEEN : FIRST_DAY AND DATEADD(-1 DAY TO DATEADD(1 MONTH TO : FIRST_DAY))\n"
    "        ORDER BY DATA_MOVIMENTO INTO Q, V, CF DO\n"
    "    BEGIN\n"
    "      IF (CHAR_LENGTH(CF) > 0) THEN\n"
    "        IF (B > 0) THEN C = ROUNDED((B * C + Q * V) / (B + Q));\n"
    "        ELSE IF (C = 0) THEN C = ROUNDED(V);\n"
    "      B = B + Q;\n"
    "    END\n"
    "    FOR SELECT QUANTIDADE FROM ESTOQUE_MOVIMENTO\n"
    "        WHERE ID_ITEM = : ITEM AND ES = 'S' AND ATIVO = 'S'\n"
    "        AND DATA_MOVIMENTO BETWEEN : FIRST_DAY AND DATEADD(-1 DAY TO DATEADD(1 MONTH TO : FIRST_DAY))\n"
    "        ORDER BY DATA_MOVIMENTO INTO Q DO\n"
    "      B = B - Q;\n"
    "    UPDATE ESTOQUE_SALDO SET SALDO = : B, VALOR_CUSTO_MEDIO = : C WHERE ID = : KEPT;\n"
    "    DELETE FROM ESTOQUE_SALDO WHERE ID_ITEM = : ITEM AND ANO = : Y AND MES = : M AND ATIVO = 'S'\n"
    "      AND ID <> : KEPT;\n"
    "  END\n"
    "END";

// An active balance's item and month as one number; NULL on an inactive row, which any number of rows share.
#define QK_ACTIVE_MONTH(row) \
    "IIF(" row "ATIVO = 'S', CAST(" row "ID_ITEM AS BIGINT) * 1000000 + " row "ANO * 100 + " row "MES, NULL)"
constexpr std::string_view kFillActiveMonth =
    "UPDATE ESTOQUE_SALDO SET MES_ATIVO = " QK_ACTIVE_MONTH("") " WHERE MES_ATIVO IS DISTINCT FROM " QK_ACTIVE_MONTH("");
// as the empty-database script makes it
constexpr std::string_view kActiveMonthTrigger =
    "CREATE TRIGGER ESTOQUE_SALDO_MES_ATIVO FOR ESTOQUE_SALDO ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS\n"
    "BEGIN NEW.MES_ATIVO = " QK_ACTIVE_MONTH("NEW.") "; END";
#undef QK_ACTIVE_MONTH

// The steps in the order they run.
const std::vector<UpgradeStep> kSteps = {
    {.number = 1, .statements = {"ALTER TABLE PEDIDO ALTER OBS_PEDIDO TYPE VARCHAR(1000)"}},
    {.number = 2, .statements = {"ALTER TABLE NOTA_ITEM ADD ICMS_VALOR_DIFOPER DOUBLE PRECISION"}},
    {.number = 3,
     .statements = {"ALTER TABLE NOTA_ITEM ADD TRIBUTOS_ALIQEST DOUBLE PRECISION",
                    "ALTER TABLE NOTA_ITEM ADD TRIBUTOS_ALIQMUN DOUBLE PRECISION"}},
    {.number = 4,
     .statements = {"ALTER TABLE NOTA_REFERENCIA ADD REFNFP_CODIGO_UF CHAR(2)",
                    "ALTER TABLE NOTA_REFERENCIA ADD REFNFP_DATA_EMISSAO DATE",
                    "ALTER TABLE NOTA_REFERENCIA ADD REFNFP_AAMM VARCHAR(4)",
                    "ALTER TABLE NOTA_REFERENCIA ADD REFNFP_CNPJCPF VARCHAR(14)",
                    "ALTER TABLE NOTA_REFERENCIA ADD REFNFP_IE VARCHAR(20)",
                    "ALTER TABLE NOTA_REFERENCIA ADD REFNFP_CODIGO_MODELO CHAR(2)",
                    "ALTER TABLE NOTA_REFERENCIA ADD REFNFP_SERIE VARCHAR(3)",
                    "ALTER TABLE NOTA_REFERENCIA ADD REFNFP_NUMERO VARCHAR(9)"}},
    {.number = 5, .statements = {"CREATE GENERATOR GEN_NOTA_ITEM_RASTRO", kCreateNotaItemRastro}},
    {.number = 6, .statements = {"CREATE GENERATOR GEN_NOTA_ITEM_ARMA", kCreateNotaItemArma}},
    {.number = 7, .statements = {WithFirstValue("ALTER TABLE FORMA_PAGAMENTO ADD MOVIMENTA_CAIXA_AVISTA CHAR(1)", "'N'")}},
    {.number = 8,
     .statements = {"ALTER TABLE CONTA ADD ID_FORMA_QUITADO INTEGER",
                    "alter table CONTA add constraint FK_CONTA_FORMA_QUITADO foreign key (ID_FORMA_QUITADO) "
                    "references FORMA_PAGAMENTO (ID) "}},
    {.number = 9, .statements = {"CREATE GENERATOR GEN_CAIXA", kCreateCaixa}},
    // A CAIXA made by step 9 already has both columns; its keys come from here all the same.
    {.number = 10,
     .statements = {"ALTER TABLE CAIXA ADD ID_NOTA INTEGER", "ALTER TABLE CAIXA ADD ID_PEDIDO INTEGER",
                    "alter table CAIXA add constraint FK_CAIXA_PEDIDO foreign key (ID_PEDIDO) references PEDIDO(ID)",
                    "alter table CAIXA add constraint FK_CAIXA_NOTA foreign key (ID_NOTA) references NOTA (ID)"}},
    {.number = 11,
     .statements = {"CREATE GENERATOR GEN_PEDIDO_PAGAMENTO", "CREATE GENERATOR GEN_PEDIDO_PARCELA",
                    kCreatePedidoPagamento}},
    {.number = 12,
     .statements = {"ALTER TABLE ESTOQUE_ITEM ADD PIS_VALOR_BASE DOUBLE PRECISION",
                    "ALTER TABLE ESTOQUE_ITEM ADD COFINS_VALOR_BASE DOUBLE PRECISION"}},
    {.number = 13,
     .statements = {WithFirstValue("ALTER TABLE ESTOQUE_ITEM ADD INDICADOR_PROPRIETARIO INTEGER", "0"),
                    "ALTER TABLE ESTOQUE_ITEM ADD ID_PROPRIETARIO INTEGER"}},
    {.number = 14, .statements = {"ALTER TABLE ESTOQUE_ITEM ADD FOTO1 BLOB SUB_TYPE 0"}},
    {.number = 15, .statements = {WithFirstValue("ALTER TABLE UNIDADE_MEDIDA ADD NFE_INFORMA_VOLUME CHAR(1)", "'N'")}},
    {.number = 16,
     .statements = {WithFirstValue("ALTER TABLE UNIDADE_MEDIDA ADD DECIMAIS_QUANTIDADE INTEGER", "0"),
                    WithFirstValue("ALTER TABLE UNIDADE_MEDIDA ADD DECIMAIS_VALORUNITARIO INTEGER", "2")}},
    {.number = 17, .statements = {"ALTER TABLE NATUREZA_OPERACAO ADD OBS_NFE VARCHAR(500)"}},
    {.number = 18,
     .statements = {WithFirstValue("ALTER TABLE NATUREZA_OPERACAO ADD NFE_INFORMA_DOCREF CHAR(1)", "'N'")}},
    {.number = 19,
     .statements = {"CREATE GENERATOR GEN_BOLETO_REMESSA", "CREATE GENERATOR GEN_BOLETO_TITULO",
                    kCreateBoletoRemessa, kCreateBoletoTitulo},
     .message = "criou novas tabelas para emissão de boleto bancário..."},
    {.number = 20, .statements = {"ALTER TABLE BOLETO_REMESSA ADD CEDENTE_CODIGO VARCHAR(20)"}},
    {.number = 21, .statements = {"ALTER TABLE BOLETO_TITULO ADD VALOR_MULTA    DOUBLE PRECISION "}},
    {.number = 22, .statements = {"ALTER TABLE PESSOA ADD ID_BANCO INTEGER"}},
    {.number = 23, .statements = {"ALTER TABLE PESSOA ADD IE_INDICADOR CHAR(1)"}},
    {.number = 24, .statements = {"ALTER TABLE BANCO ADD ULTIMO_NUMERO_REMESSA INTEGER"}},
    {.number = 25, .statements = {"ALTER TABLE BANCO ADD CEDENTE_CODIGO VARCHAR(20)"}},
    {.number = 26,
     .statements = {"ALTER TABLE BANCO ADD AGENCIA_NUMERO VARCHAR(20)",
                    "ALTER TABLE BANCO ADD AGENCIA_DIGITO VARCHAR(5)",
                    "ALTER TABLE BANCO ADD CONTA_NUMERO VARCHAR(20)",
                    "ALTER TABLE BANCO ADD CONTA_DIGITO VARCHAR(20)",
                    "ALTER TABLE BANCO ADD FRASE_OBS VARCHAR(40)",
                    "ALTER TABLE BANCO ADD PERC_MULTA DOUBLE PRECISION ",
                    "ALTER TABLE BANCO ADD PERC_JUROS_MES DOUBLE PRECISION ",
                    "ALTER TABLE BANCO ADD PERC_DESCONTO_VENCIMENTO DOUBLE PRECISION ",
                    "ALTER TABLE BANCO ADD PROTESTAR CHAR(1) ",
                    "ALTER TABLE BANCO ADD QTDE_DIAS_PROTESTO INTEGER ",
                    "ALTER TABLE BANCO ADD QTDE_DIAS_MULTA INTEGER "}},
    {.number = 27, .statements = {"ALTER TABLE BANCO ADD SITE_WWW VARCHAR(100)"}},
    {.number = 28,
     .statements = {WithFirstValue("ALTER TABLE BANCO ADD CODIGO_ESPECIE VARCHAR(10)", "'A'"),
                    WithFirstValue("ALTER TABLE BANCO ADD CODIGO_CARTEIRA VARCHAR(10)", "'1'"),
                    WithFirstValue("ALTER TABLE BANCO ADD CODIGO_ACEITE CHAR(1)", "'S'"),
                    WithFirstValue("ALTER TABLE BANCO ADD CODIGO_GERACAO VARCHAR(10)", "'2'")}},
    // A NOT NULL column cannot be added to a table that holds rows: it is
    // added open, filled, and closed.
    {.number = 29,
     .statements = {"ALTER TABLE TRANSPORTADOR ADD MANIFESTO_CONDUTOR_INCAUTOM CHAR(1) ",
                    {"UPDATE TRANSPORTADOR SET MANIFESTO_CONDUTOR_INCAUTOM = 'N' "
                     "WHERE MANIFESTO_CONDUTOR_INCAUTOM IS NULL",
                     ColumnRequired("TRANSPORTADOR", "MANIFESTO_CONDUTOR_INCAUTOM")},
                    "ALTER TABLE TRANSPORTADOR ALTER MANIFESTO_CONDUTOR_INCAUTOM SET NOT NULL"},
     .message = "Atualizou tabela de condutores..."},
    {.number = 30,
     .statements = {WithFirstValue("ALTER TABLE VEICULO ADD INCLUIR_AUTOMATICO CHAR(1)  ", "'N'")},
     .message = "Atualizou tabela de veículos..."},
    {.number = 31,
     .statements = {"ALTER TABLE MANIFESTO ADD PRODPRED_CEP_CARREGA VARCHAR(8)",
                    "ALTER TABLE MANIFESTO ADD PRODPRED_CEP_DESCARREGA VARCHAR(8)"}},
    {.number = 32,
     .statements = {"ALTER TABLE MANIFESTO ADD PRODPRED_TIPO_CARGA INTEGER",
                    "ALTER TABLE MANIFESTO ADD PRODPRED_PRODUTO VARCHAR(120)",
                    "ALTER TABLE MANIFESTO ADD PRODPRED_CEAN VARCHAR(14)",
                    "ALTER TABLE MANIFESTO ADD PRODPRED_NCM VARCHAR(8)"}},
    // The journey start turns from a yyyymmdd integer into a date without
    // losing the manifests' values: the integer column steps aside under
    // another name until the new one is filled from it.
    {.number = 33,
     .statements = {{"ALTER TABLE MANIFESTO ALTER COLUMN DATA_INIVIAGEM TO DATA_INIVIAGEM_INT",
                     ColumnNotInteger("MANIFESTO", "DATA_INIVIAGEM")},
                    "ALTER TABLE MANIFESTO ADD DATA_INIVIAGEM DATE",
                    {kFillJourneyStartFromInteger, ColumnGone("MANIFESTO", "DATA_INIVIAGEM_INT")},
                    "ALTER TABLE MANIFESTO DROP DATA_INIVIAGEM_INT",
                    {kFillJourneyStartFallback, ColumnRequired("MANIFESTO", "DATA_INIVIAGEM")},
                    "ALTER TABLE MANIFESTO ALTER DATA_INIVIAGEM SET NOT NULL"},
     .message = "Atualizou tabela de Manifesto!\r\nData de início da viagem"},
    {.number = 34,
     .statements = {"ALTER TABLE MANIFESTO ADD CODIGO_UF CHAR(2)",
                    "ALTER TABLE MANIFESTO ADD CODIGO_MANIFESTO CHAR(8)",
                    "ALTER TABLE MANIFESTO ADD DIGITO_VERIFICA CHAR(1)"}},
    {.number = 35, .statements = {"ALTER TABLE MANIFESTO ADD ARQ_XML  Blob sub_type 0"}},
    {.number = 36,
     .statements = {"CREATE GENERATOR GEN_VEICULO", "CREATE GENERATOR GEN_PERCURSO",
                    "CREATE GENERATOR GEN_MANIFESTO", "CREATE GENERATOR GEN_MANIFESTO_CONDUTOR",
                    "CREATE GENERATOR GEN_MANIFESTO_MODALRODO", "CREATE GENERATOR GEN_MANIFESTO_MUNCARREGA",
                    "CREATE GENERATOR GEN_MANIFESTO_NFEDESCARREGA"}},
    {.number = 37,
     .statements = {"CREATE UNIQUE INDEX UNQ_NOTA_NUMERO ON NOTA (EMITENTE_DOCUMENTO, MODELO, SERIE, NUMERO)"},
     .collisions = "SELECT 'Emitente ' || EMITENTE_DOCUMENTO || ' Modelo ' || MODELO || ' Série ' || SERIE || "
                   "' Número ' || NUMERO || ': ' || COUNT(*) || ' notas' AS LINHA FROM NOTA "
                   "GROUP BY EMITENTE_DOCUMENTO, MODELO, SERIE, NUMERO HAVING COUNT(*) > 1 "
                   "ORDER BY EMITENTE_DOCUMENTO, MODELO, SERIE, NUMERO",
     .collisionsMessage = "Existem Notas com a mesma numeração; o índice único de numeração não foi "
                          "criado.\r\nCorrija as notas abaixo:"},
    {.number = 38,
     .statements = {"CREATE INDEX IX_ESTOQUE_ITEM_1 ON ESTOQUE_ITEM (CODIGO_PRODUTO)",
                    "CREATE INDEX IX_ESTOQUE_ITEM_2 ON ESTOQUE_ITEM (CODIGO_BARRAS)"}},
    // where each company's queue of addressed documents stands
    {.number = 39, .statements = {"CREATE GENERATOR GEN_MANIFESTACAO_NSU", kCreateManifestacaoNsu}},
    // the standard texts of a note
    {.number = 40, .statements = {"CREATE GENERATOR GEN_OBS_NOTA", kCreateObsNota}},
    // what a bank's boleto layout needs beyond agency, account and code, and the remittance layout
    {.number = 41,
     .statements = {"ALTER TABLE BANCO ADD CONVENIO VARCHAR(20)",
                    "ALTER TABLE BANCO ADD CODIGO_TRANSMISSAO VARCHAR(20)",
                    "ALTER TABLE BANCO ADD MODALIDADE VARCHAR(10)",
                    "ALTER TABLE BANCO ADD OPERACAO VARCHAR(20)",
                    "ALTER TABLE BANCO ADD LAYOUT_REMESSA VARCHAR(3)"}},
    // an item of the Simples Nacional is taxed by its CSOSN alone
    {.number = 42, .statements = {"ALTER TABLE ESTOQUE_ITEM ALTER ICMS_TRIBUTACAO DROP NOT NULL"}},
    // Bradesco's company code is one value in CEDENTE_CODIGO, which both layouts write: a code typed
    // as its convênio moves there (it wins where the bank wrote CNAB 240, whose files carried it)
    {.number = 43,
     .statements = {{"UPDATE BANCO SET CEDENTE_CODIGO = TRIM(CONVENIO) WHERE CODIGO_BACEN IN ('237', '274') "
                     "AND COALESCE(TRIM(CONVENIO), '') <> '' "
                     "AND (COALESCE(TRIM(CEDENTE_CODIGO), '') = '' OR LAYOUT_REMESSA = '240')",
                     NoRowsLeft(kBradescoConvenios)},
                    {"UPDATE BANCO SET CONVENIO = NULL WHERE CODIGO_BACEN IN ('237', '274')",
                     NoRowsLeft(kBradescoConvenios)}}},
    // the file a generated remittance was written into, to write it again under its name when it is lost
    {.number = 44, .statements = {"ALTER TABLE BOLETO_REMESSA ADD ARQUIVO_REMESSA VARCHAR(255)"}},
    // one active balance a month for an item: of the rows two stations added at once, the first one stays,
    // the one every rebuild since has read and rewritten, holding what its movements make. The index is
    // on a stored key the trigger keeps, not on an expression: a start killed while the engine commits an
    // index can leave it in the table's index list without its catalog row, and the engine then needs the
    // lost expression at every write of the table; the key of a plain index it reads from the list itself.
    // A database that had the index on the expression gets the stored one.
    {.number = 45,
     .statements = {"ALTER TABLE ESTOQUE_SALDO ADD MES_ATIVO BIGINT",
                    kActiveMonthTrigger,
                    {kMergeDoubledBalances, IndexOnColumns("UNQ_ESTOQUE_SALDO_MES")},
                    // after the merge, so that no key is ever written twice
                    {kFillActiveMonth, IndexOnColumns("UNQ_ESTOQUE_SALDO_MES")},
                    {"DROP INDEX UNQ_ESTOQUE_SALDO_MES", NoIndexOnExpression("UNQ_ESTOQUE_SALDO_MES")},
                    "CREATE UNIQUE INDEX UNQ_ESTOQUE_SALDO_MES ON ESTOQUE_SALDO (MES_ATIVO)"}},
    // where a generated remittance's file was written and its bytes, so that every station names it
    // and can write the same file again
    {.number = 46,
     .statements = {"ALTER TABLE BOLETO_REMESSA ADD ESTACAO_REMESSA VARCHAR(100)",
                    "ALTER TABLE BOLETO_REMESSA ADD CAMINHO_REMESSA VARCHAR(1000)",
                    "ALTER TABLE BOLETO_REMESSA ADD CONTEUDO_REMESSA BLOB SUB_TYPE 0"}},
    // the months from which an item's balances wait for a rebuild, kept with the movements
    {.number = 47,
     .statements = {"CREATE GENERATOR GEN_ESTOQUE_SALDO_PENDENTE",
                    "CREATE TABLE ESTOQUE_SALDO_PENDENTE (ID INTEGER NOT NULL, ID_ITEM INTEGER NOT NULL, "
                    "ANO INTEGER NOT NULL, MES INTEGER NOT NULL, "
                    "CONSTRAINT PK_ESTOQUE_SALDO_PENDENTE PRIMARY KEY (ID))",
                    "CREATE INDEX IX_ESTOQUE_SALDO_PENDENTE_1 ON ESTOQUE_SALDO_PENDENTE (ID_ITEM)"}},
    // the notes whose accounts and stock an authorisation or an offline issue left to be made, so that a
    // program stopped before they were has them made at the next start
    {.number = 48,
     .statements = {"CREATE GENERATOR GEN_NOTA_LANCAMENTO_PENDENTE",
                    "CREATE TABLE NOTA_LANCAMENTO_PENDENTE (ID INTEGER NOT NULL, ID_NOTA INTEGER NOT NULL, "
                    "CONSTRAINT PK_NOTA_LANCAMENTO_PENDENTE PRIMARY KEY (ID), "
                    "CONSTRAINT FK_NOTA_LANCAMENTO_PENDENTE_1 FOREIGN KEY (ID_NOTA) REFERENCES NOTA (ID))"}},
    // every file a remittance was written into, a row each, so that a second file keeps the first one's
    // name on record; a bank's name is given once, and is taken by a short write of its own
    {.number = 49,
     .statements = {"CREATE GENERATOR GEN_BOLETO_REMESSA_ARQUIVO", kCreateBoletoRemessaArquivo,
                    // no foreign key: its check would wait for the remittance's row, which the generation
                    // holds while the name is taken apart
                    "CREATE INDEX IX_BOLETO_REMESSA_ARQUIVO_1 ON BOLETO_REMESSA_ARQUIVO (ID_REMESSA)",
                    {kCopyRemittanceFiles, IndexThere("UNQ_BOLETO_REMESSA_ARQUIVO")},
                    "CREATE UNIQUE INDEX UNQ_BOLETO_REMESSA_ARQUIVO ON BOLETO_REMESSA_ARQUIVO (CHAVE_ARQUIVO)"}},
};

}  // namespace

std::span<const UpgradeStep> UpgradeSteps() { return kSteps; }

namespace {

using Kind = SchemaMark::Kind;

// The words of a statement, upper case, a parenthesis a word of its own.
std::vector<std::string> Words(std::string_view sql) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : qk::UpperCase(sql)) {
        if (ch == '(' || ch == ')' || ch == ',' || ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
            if (!cur.empty()) out.push_back(std::move(cur));
            cur.clear();
            if (ch == '(' || ch == ')' || ch == ',') out.emplace_back(1, ch);
        } else {
            cur += ch;
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

// A name the engine keeps (31 characters in this engine version).
constexpr size_t kNameLimit = 31;

}  // namespace

SchemaMark ColumnThere(std::string_view table, std::string_view column) {
    return {.kind = Kind::Column, .table = std::string(table), .name = std::string(column)};
}
SchemaMark ColumnRequired(std::string_view table, std::string_view column) {
    return {.kind = Kind::ColumnRequired, .table = std::string(table), .name = std::string(column)};
}
SchemaMark ColumnNotInteger(std::string_view table, std::string_view column) {
    return {.kind = Kind::ColumnNotInteger, .table = std::string(table), .name = std::string(column)};
}
SchemaMark ColumnGone(std::string_view table, std::string_view column) {
    return {.kind = Kind::NoColumn, .table = std::string(table), .name = std::string(column)};
}
SchemaMark IndexThere(std::string_view index) { return {.kind = Kind::Index, .name = std::string(index)}; }
SchemaMark IndexOnColumns(std::string_view index) {
    return {.kind = Kind::IndexOnColumns, .name = std::string(index)};
}
SchemaMark NoIndexOnExpression(std::string_view index) {
    return {.kind = Kind::NoIndexOnExpression, .name = std::string(index)};
}
SchemaMark NoRowsLeft(std::string_view countQuery) { return {.kind = Kind::NoRows, .name = std::string(countQuery)}; }

SchemaMark MarkOf(std::string_view sql) {
    const std::vector<std::string> w = Words(sql);
    auto at = [&](size_t i) -> std::string { return i < w.size() ? w[i] : std::string(); };
    if (at(0) == "CREATE") {
        size_t i = 1;
        if (at(i) == "OR" && at(i + 1) == "ALTER") i += 2;
        while (at(i) == "UNIQUE" || at(i) == "ASC" || at(i) == "ASCENDING" || at(i) == "DESC" ||
               at(i) == "DESCENDING")
            ++i;
        const std::string what = at(i), name = at(i + 1);
        if (name.empty()) return {};
        if (what == "GENERATOR" || what == "SEQUENCE") return {.kind = Kind::Generator, .name = name};
        if (what == "TABLE" || what == "VIEW") return {.kind = Kind::Table, .name = name};
        if (what == "INDEX") return {.kind = Kind::Index, .name = name};
        if (what == "TRIGGER") return {.kind = Kind::Trigger, .name = name};
        return {};
    }
    if (at(0) != "ALTER" || at(1) != "TABLE" || at(2).empty()) return {};
    const std::string table = at(2), verb = at(3);
    if (verb == "ADD") {
        if (at(4) == "CONSTRAINT") return {.kind = Kind::Constraint, .name = at(5)};
        if (at(4).empty()) return {};
        return {.kind = Kind::Column, .table = table, .name = at(4)};
    }
    if (verb == "DROP" && !at(4).empty() && at(4) != "CONSTRAINT")
        return {.kind = Kind::NoColumn, .table = table, .name = at(4)};
    if (verb == "ALTER") {
        size_t i = 4;
        if (at(i) == "COLUMN") ++i;
        const std::string column = at(i);
        if (column.empty()) return {};
        if (at(i + 1) == "TO" && !at(i + 2).empty()) return {.kind = Kind::Column, .table = table, .name = at(i + 2)};
        if (at(i + 1) == "SET" && at(i + 2) == "NOT" && at(i + 3) == "NULL")
            return {.kind = Kind::ColumnRequired, .table = table, .name = column};
        if (at(i + 1) == "DROP" && at(i + 2) == "NOT" && at(i + 3) == "NULL")
            return {.kind = Kind::ColumnOptional, .table = table, .name = column};
        if (at(i + 1) == "TYPE" && at(i + 2) == "VARCHAR" && at(i + 3) == "(") {
            const std::string n = at(i + 4);
            if (!n.empty() && n.find_first_not_of("0123456789") == std::string::npos)
                return {.kind = Kind::ColumnWidth, .table = table, .name = column, .width = std::stoi(n)};
        }
    }
    return {};
}

UpgradeStatement WithFirstValue(std::string_view addColumn, std::string_view value) {
    UpgradeStatement s(addColumn);
    s.firstValue = value;
    return s;
}

std::vector<PlannedStatement> PlanStatement(const UpgradeStatement& statement) {
    const std::string sql(statement.sql);
    if (statement.firstValue.empty()) {
        const std::string verb = Words(sql).empty() ? std::string() : Words(sql).front();
        const bool onRows =
            verb == "UPDATE" || verb == "DELETE" || verb == "INSERT" || verb == "MERGE" || verb == "EXECUTE";
        if (statement.until.kind != Kind::None) return {{sql, {statement.until}, false, onRows}};
        SchemaMark made = MarkOf(sql);
        if (made.kind == Kind::None || onRows)
            throw std::logic_error("A instrução da atualização não diz o que deixa no banco: " + sql);
        return {{sql, {std::move(made)}, true, false}};
    }
    // "ALTER TABLE T ADD C type": the passing name is C_NOVO, in the same place of the table
    const SchemaMark column = MarkOf(sql);
    const std::vector<std::string> w = Words(sql);
    const std::string passing = column.name + "_NOVO";
    if (column.kind != Kind::Column || w.size() < 6 || w[3] != "ADD" || passing.size() > kNameLimit)
        throw std::logic_error("Coluna com valor inicial mal declarada: " + sql);
    const size_t type = qk::UpperCase(sql).find(column.name, qk::UpperCase(sql).find(" ADD ")) + column.name.size();
    const std::string add = "ALTER TABLE " + column.table + " ADD " + passing + sql.substr(type);
    const SchemaMark done = ColumnThere(column.table, column.name);
    return {
        {add, {ColumnThere(column.table, passing), done}, true, false},
        {"UPDATE " + column.table + " SET " + passing + " = " + std::string(statement.firstValue), {done}, false, true},
        {"ALTER TABLE " + column.table + " ALTER COLUMN " + passing + " TO " + column.name, {done}, true, false},
    };
}

}  // namespace qk::app
