/*
 * Writes block 0 of the EFD file, the tables that the rest of the file refers to. Each register
 * has a table of field rows that Write turns into a line, and the methods walk the registers in
 * file order, with child lines right after their parent. Content checks run before the line they
 * concern and only report, so a line with a bad value is still written. The start of the period,
 * DT_INI, decides which registers and fields a file has, so it must be set before the first line,
 * and WriteRegistro0990 must come last because it counts the lines.
 */
#include "sped/efd/Bloco0.h"

#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "sped/common/SpedValidation.h"

namespace qk::sped::efd {

namespace {

using namespace SpedValidation;

// First days from which parts of the layout apply. They are compared with the start of the period
// and not with today, so a file made late for an old period keeps the old layout.
const DateTime k2010_07 = DateTime::FromDate(2010, 7, 1);
const DateTime k2015 = DateTime::FromDate(2015, 1, 1);
const DateTime k2017 = DateTime::FromDate(2017, 1, 1);
const DateTime k2020 = DateTime::FromDate(2020, 1, 1);

// Gates for single fields, named as the last entry of a field row. This one follows the period,
// the next one the layout version in register 0000.
bool From2017(const LineContext& c) { return c.DT_INI >= k2017; }
// Compares enum values as integers, so TQkVersao has to stay in ascending order of version.
bool FromVersion016(const LineContext& c) { return c.version >= static_cast<int>(TQkVersao::v016); }

// The types between the opening 0001 and the closing 0990, which the constructor passes
// separately. 0002 and 0100 have an entry rule of their own because their lines do not simply
// follow from a list: 0002 can stand in a block without data, and 0100 is a single record.
constexpr RegisterType kTypes[] = {
    {"0002", Entry::EvenWithoutData}, {"0005"}, {"0015"}, {"0100", Entry::OnceWithData}, {"0150"}, {"0175"},
    {"0190"}, {"0200"}, {"0205"}, {"0206"}, {"0210"}, {"0220"}, {"0300"}, {"0305"}, {"0400"}, {"0450"}, {"0460"},
    {"0500"}, {"0600"},
};

// Adapters for fields whose text is not the member itself: a field row can name a function of the
// register in place of a member.
std::string CodVer(const TRegistro0000& r) { return QkEFDBlocos::CodVerToText(r.COD_VER); }
std::string IndPerfil(const TRegistro0000& r) { return QkEFDBlocos::IndPerfilToText(r.IND_PERFIL); }
std::string TipoItem(const TRegistro0200& r) { return QkEFDBlocos::TipoItemToText(r.TIPO_ITEM); }
// A participant abroad has the municipality of abroad.
std::string ParticipantMunicipality(const TRegistro0150& r) {
    // Brazil's country code is accepted with and without its leading zero. Any other code, an
    // empty one included, counts as abroad, whatever COD_MUN holds; within Brazil 3550308 is
    // written as it is.
    return r.COD_PAIS == "01058" || r.COD_PAIS == "1058" ? PadLeft(std::to_string(r.COD_MUN), 7, '0') : "9999999";
}

// The order of the rows is the order of the fields in the line, so a row moved here moves a column
// in the file. The numbers after the source are the size and the decimals, as the formatters take
// them.
constexpr FieldRow<TRegistro0000> k0000[] = {
    {"COD_VER", Kind::Code, &CodVer},
    {"COD_FIN", Kind::Int, &TRegistro0000::COD_FIN, 1},
    {"DT_INI", Kind::Date, &TRegistro0000::DT_INI, 0, 0, true},
    {"DT_FIN", Kind::Date, &TRegistro0000::DT_FIN, 0, 0, true},
    {"NOME", Kind::Txt, &TRegistro0000::NOME},
    {"CNPJ", Kind::Txt, &TRegistro0000::CNPJ},
    {"CPF", Kind::Txt, &TRegistro0000::CPF},
    {"UF", Kind::Txt, &TRegistro0000::UF},
    {"IE", Kind::Txt, &TRegistro0000::IE},
    {"COD_MUN", Kind::Int, &TRegistro0000::COD_MUN, 7},
    {"IM", Kind::Txt, &TRegistro0000::IM},
    {"SUFRAMA", Kind::Txt, &TRegistro0000::SUFRAMA},
    {"IND_PERFIL", Kind::Code, &IndPerfil},
    {"IND_ATIV", Kind::Int, &TRegistro0000::IND_ATIV, 1},
};
constexpr FieldRow<TRegistro0002> k0002[] = {{"CLAS_ESTAB_IND", Kind::Txt, &TRegistro0002::CLAS_ESTAB_IND}};
constexpr FieldRow<TRegistro0005> k0005[] = {
    {"FANTASIA", Kind::Txt, &TRegistro0005::FANTASIA}, {"CEP", Kind::Txt, &TRegistro0005::CEP, 8},
    {"END", Kind::Txt, &TRegistro0005::END},           {"NUM", Kind::Txt, &TRegistro0005::NUM},
    {"COMPL", Kind::Txt, &TRegistro0005::COMPL},       {"BAIRRO", Kind::Txt, &TRegistro0005::BAIRRO},
    {"FONE", Kind::Txt, &TRegistro0005::FONE},         {"FAX", Kind::Txt, &TRegistro0005::FAX},
    {"EMAIL", Kind::Txt, &TRegistro0005::EMAIL},
};
constexpr FieldRow<TRegistro0015> k0015[] = {{"UF_ST", Kind::Txt, &TRegistro0015::UF_ST},
                                             {"IE_ST", Kind::Txt, &TRegistro0015::IE_ST}};
constexpr FieldRow<TRegistro0100> k0100[] = {
    {"NOME", Kind::Txt, &TRegistro0100::NOME},     {"CPF", Kind::Txt, &TRegistro0100::CPF},
    {"CRC", Kind::Txt, &TRegistro0100::CRC},       {"CNPJ", Kind::Txt, &TRegistro0100::CNPJ},
    {"CEP", Kind::Txt, &TRegistro0100::CEP, 8},    {"END", Kind::Txt, &TRegistro0100::END},
    {"NUM", Kind::Txt, &TRegistro0100::NUM},       {"COMPL", Kind::Txt, &TRegistro0100::COMPL},
    {"BAIRRO", Kind::Txt, &TRegistro0100::BAIRRO}, {"FONE", Kind::Txt, &TRegistro0100::FONE},
    {"FAX", Kind::Txt, &TRegistro0100::FAX},       {"EMAIL", Kind::Txt, &TRegistro0100::EMAIL},
    {"COD_MUN", Kind::Int, &TRegistro0100::COD_MUN, 7},
};
// COD_MUN is a text here, unlike in 0000 and 0100, because its value comes from
// ParticipantMunicipality and not from the number stored.
constexpr FieldRow<TRegistro0150> k0150[] = {
    {"COD_PART", Kind::Txt, &TRegistro0150::COD_PART}, {"NOME", Kind::Txt, &TRegistro0150::NOME},
    {"COD_PAIS", Kind::Txt, &TRegistro0150::COD_PAIS}, {"CNPJ", Kind::Txt, &TRegistro0150::CNPJ},
    {"CPF", Kind::Txt, &TRegistro0150::CPF},           {"IE", Kind::Txt, &TRegistro0150::IE},
    {"COD_MUN", Kind::Txt, &ParticipantMunicipality},  {"SUFRAMA", Kind::Txt, &TRegistro0150::SUFRAMA},
    {"END", Kind::Txt, &TRegistro0150::END},           {"NUM", Kind::Txt, &TRegistro0150::NUM},
    {"COMPL", Kind::Txt, &TRegistro0150::COMPL},       {"BAIRRO", Kind::Txt, &TRegistro0150::BAIRRO},
};
constexpr FieldRow<TRegistro0175> k0175[] = {
    {"DT_ALT", Kind::Date, &TRegistro0175::DT_ALT, 0, 0, true},
    {"NR_CAMPO", Kind::Txt, &TRegistro0175::NR_CAMPO, 2},
    {"CONT_ANT", Kind::Txt, &TRegistro0175::CONT_ANT},
};
constexpr FieldRow<TRegistro0190> k0190[] = {{"UNID", Kind::Txt, &TRegistro0190::UNID},
                                             {"DESCR", Kind::Txt, &TRegistro0190::DESCR}};
// CEST hangs on From2017, so whether the line has that field depends on the start of the period
// and not on the item.
constexpr FieldRow<TRegistro0200> k0200[] = {
    {"COD_ITEM", Kind::Txt, &TRegistro0200::COD_ITEM},
    {"DESCR_ITEM", Kind::Txt, &TRegistro0200::DESCR_ITEM},
    {"COD_BARRA", Kind::Txt, &TRegistro0200::COD_BARRA},
    {"COD_ANT_ITEM", Kind::Txt, &TRegistro0200::COD_ANT_ITEM},
    {"UNID_INV", Kind::Txt, &TRegistro0200::UNID_INV},
    {"TIPO_ITEM", Kind::Code, &TipoItem},
    {"COD_NCM", Kind::Txt, &TRegistro0200::COD_NCM},
    {"EX_IPI", Kind::Txt, &TRegistro0200::EX_IPI},
    {"COD_GEN", Kind::Txt, &TRegistro0200::COD_GEN},
    {"COD_LST", Kind::Txt, &TRegistro0200::COD_LST},
    {"ALIQ_ICMS", Kind::VNum, &TRegistro0200::ALIQ_ICMS, 0, 2},
    {"CEST", Kind::Txt, &TRegistro0200::CEST, 0, 0, false, &From2017},
};
constexpr FieldRow<TRegistro0205> k0205[] = {
    {"DESCR_ANT_ITEM", Kind::Txt, &TRegistro0205::DESCR_ANT_ITEM},
    {"DT_INI", Kind::Date, &TRegistro0205::DT_INI, 0, 0, true},
    {"DT_FIM", Kind::Date, &TRegistro0205::DT_FIM, 0, 0, true},
    {"COD_ANT_ITEM", Kind::Txt, &TRegistro0205::COD_ANT_ITEM},
};
constexpr FieldRow<TRegistro0206> k0206[] = {{"COD_COMB", Kind::Txt, &TRegistro0206::COD_COMB}};
// QTD_COMP keeps six places and PERDA four, more than the two of the file's default mask.
constexpr FieldRow<TRegistro0210> k0210[] = {
    {"COD_ITEM_COMP", Kind::Txt, &TRegistro0210::COD_ITEM_COMP},
    {"QTD_COMP", Kind::Dec, &TRegistro0210::QTD_COMP, 0, 6},
    {"PERDA", Kind::Dec, &TRegistro0210::PERDA, 0, 4},
};
// COD_BARRA follows the layout version here, while CEST in 0200 follows the period; the two gates
// can differ for one file.
constexpr FieldRow<TRegistro0220> k0220[] = {
    {"UNID_CONV", Kind::Txt, &TRegistro0220::UNID_CONV},
    {"FAT_CONV", Kind::Dec, &TRegistro0220::FAT_CONV, 0, 6},
    {"COD_BARRA", Kind::Txt, &TRegistro0220::COD_BARRA, 0, 0, false, &FromVersion016},
};
// NR_PARC has no decimals and is written as a whole number, as is VIDA_UTIL in 0305.
constexpr FieldRow<TRegistro0300> k0300[] = {
    {"COD_IND_BEM", Kind::Txt, &TRegistro0300::COD_IND_BEM},
    {"IDENT_MERC", Kind::Int, &TRegistro0300::IDENT_MERC, 1},
    {"DESCR_ITEM", Kind::Txt, &TRegistro0300::DESCR_ITEM},
    {"COD_PRNC", Kind::Txt, &TRegistro0300::COD_PRNC},
    {"COD_CTA", Kind::Txt, &TRegistro0300::COD_CTA},
    {"NR_PARC", Kind::Dec, &TRegistro0300::NR_PARC, 0, 0},
};
constexpr FieldRow<TRegistro0305> k0305[] = {
    {"COD_CCUS", Kind::Txt, &TRegistro0305::COD_CCUS},
    {"FUNC", Kind::Txt, &TRegistro0305::FUNC},
    {"VIDA_UTIL", Kind::Dec, &TRegistro0305::VIDA_UTIL, 0, 0},
};
constexpr FieldRow<TRegistro0400> k0400[] = {{"COD_NAT", Kind::Txt, &TRegistro0400::COD_NAT},
                                             {"DESCR_NAT", Kind::Txt, &TRegistro0400::DESCR_NAT}};
constexpr FieldRow<TRegistro0450> k0450[] = {{"COD_INF", Kind::Txt, &TRegistro0450::COD_INF},
                                             {"TXT", Kind::Txt, &TRegistro0450::TXT}};
constexpr FieldRow<TRegistro0460> k0460[] = {{"COD_OBS", Kind::Txt, &TRegistro0460::COD_OBS},
                                             {"TXT", Kind::Txt, &TRegistro0460::TXT}};
constexpr FieldRow<TRegistro0500> k0500[] = {
    {"DT_ALT", Kind::Date, &TRegistro0500::DT_ALT, 0, 0, true},
    {"COD_NAT_CC", Kind::Txt, &TRegistro0500::COD_NAT_CC, 2},
    {"IND_CTA", Kind::Txt, &TRegistro0500::IND_CTA, 1},
    {"NIVEL", Kind::Txt, &TRegistro0500::NIVEL},
    {"COD_CTA", Kind::Txt, &TRegistro0500::COD_CTA},
    {"NOME_CTA", Kind::Txt, &TRegistro0500::NOME_CTA},
};
constexpr FieldRow<TRegistro0600> k0600[] = {
    {"DT_ALT", Kind::Date, &TRegistro0600::DT_ALT, 0, 0, true},
    {"COD_CCUS", Kind::Txt, &TRegistro0600::COD_CCUS},
    {"CCUS", Kind::Txt, &TRegistro0600::CCUS},
};
constexpr FieldRow<TRegistro0990> k0990[] = {{"QTD_LIN_0", Kind::Int, &TRegistro0990::QTD_LIN_0}};

}  // namespace

TBloco_0::TBloco_0() : TBlocoEFD("0001", "0990", kTypes) {}

// What the field gates are asked with, taken from the block's present state: COD_VER, IND_PERFIL
// and the period must be filled before a line that depends on them is written.
LineContext TBloco_0::LineGates() const {
    return {static_cast<int>(Registro0000.COD_VER), DT_INI, DT_FIN, Registro0000.IND_PERFIL == TQkIndPerfil::D};
}

// Both conditions are needed: a period starting on 01/12/2019 has no 0002 whatever the activity,
// and from 2020 on just IND_ATIV 0 brings it.
bool TBloco_0::Writes0002() const { return DT_INI >= k2020 && Registro0000.IND_ATIV == 0; }

// The rules for empty fields differ: an empty CNPJ or CPF passes, since an entity is identified by
// one of them, while an empty IE is reported. The IE is checked under the UF of this same
// register.
void TBloco_0::WriteRegistro0000() {
    const TRegistro0000& r = Registro0000;
    CheckFmt(IsValidCNPJ(r.CNPJ), "(0-0000) ENTIDADE: O CNPJ \"%s\" digitado é inválido!", {r.CNPJ});
    CheckFmt(IsValidCPF(r.CPF), "(0-0000) ENTIDADE: O CPF \"%s\" digitado é inválido!", {r.CPF});
    CheckFmt(IsValidUFOrEX(r.UF), "(0-0000) ENTIDADE: A UF \"%s\" digitada é inválido!", {r.UF});
    CheckFmt(IsValidIE(r.IE, r.UF), "(0-0000) ENTIDADE: A inscrição estadual \"%s\" digitada é inválida!", {r.IE});
    CheckFmt(IsValidMunicipalityCode(r.COD_MUN), "(0-0000) ENTIDADE: O código do município \"%s\" digitado é inválido!",
             {std::to_string(r.COD_MUN)});
    // The family hooks can add lines around the register, so the calls stay directly before and
    // after its Write.
    BeforeFamily("0000");
    Write("0000", r, k0000);
    AfterFamily("0000");
}

// Writes the block from its opening line down to 0600. The sequence of the statements is the
// sequence of the file, in ascending order of register code, so a new register belongs at the
// place of its code.
void TBloco_0::WriteRegistro0001() {
    const TRegistro0001& r = Registro0001;
    // The cast picks the part common to the opening registers, which is what the shared
    // kOpeningRows describes; the child registers held in r are written one by one below.
    Write("0001", static_cast<const TOpenBlocos&>(r), kOpeningRows);
    // Stands before the test of IND_MOV because 0002 is due even in a block without data.
    if (Writes0002()) {
        Check(!Registro0002.CLAS_ESTAB_IND.empty(),
              "(0-0002) Contribuinte Industrial ou equiparado a industrial deve ser informada a classificação do "
              "estabelecimento conforme tabela 4.5.5!");
        Write("0002", Registro0002, k0002);
    }
    // Any value but 0 declares the block without data: it ends here, and child registers that were
    // filled all the same are left out.
    if (r.IND_MOV != 0) return;

    const TRegistro0005& e = r.Registro0005;
    // 0005 has no state of its own, so its CEP is checked against the UF of register 0000, which
    // must be filled by now.
    CheckFmt(IsValidCEP(e.CEP, Registro0000.UF),
             "(0-0005) COMPLEMENTO DA ENTIDADE \"%s\": O CEP \"%s\" digitada é inválido para a unidade de federação "
             "\"%s\"!",
             {e.FANTASIA, e.CEP, Registro0000.UF});
    Write("0005", e, k0005);
    for (const TRegistro0015& st : r.Registro0015) {
        CheckFmt(IsValidUFOrEX(st.UF_ST), "(0-0015) CONTRIBUINTE SUBSTITUTO: A UF \"%s\" digitada é inválido!", {st.UF_ST});
        // The registration is checked under the state of the same line and not under that of the
        // entity; an empty one is reported.
        CheckFmt(IsValidIE(st.IE_ST, st.UF_ST),
                 "(0-0015) CONTRIBUINTE SUBSTITUTO: A Inscrição Estadual \"%s\" digitada é inválida!", {st.IE_ST});
        Write("0015", st, k0015);
    }
    // A single record and not a list, so its line is written even when nothing was filled in; the
    // missing name is then reported. CPF and CNPJ may each be empty.
    const TRegistro0100& a = r.Registro0100;
    CheckFmt(IsValidCPF(a.CPF), "(0-0100) CONTADOR: %s, o CPF \"%s\" digitado é inválido!", {a.NOME, a.CPF});
    CheckFmt(IsValidCNPJ(a.CNPJ), "(0-0100) CONTADOR: %s, o CNPJ \"%s\" digitado é inválido!", {a.NOME, a.CNPJ});
    CheckFmt(IsValidMunicipalityCode(a.COD_MUN), "(0-0100) CONTADOR: %s, o código do município \"%s\" digitado é inválido!",
             {a.NOME, std::to_string(a.COD_MUN)});
    Check(!a.NOME.empty(), "(0-0100) CONTADOR: O nome do contabilista/escritório é obrigatório!");
    Write("0100", a, k0100);
    WriteParticipants();
    for (const TRegistro0190& u : r.Registro0190) Write("0190", u, k0190);
    WriteItems();
    // For a period starting before July 2010 the assets are skipped without a message.
    if (DT_INI >= k2010_07) {
        for (const TRegistro0300& asset : r.Registro0300) {
            Write("0300", asset, k0300);
            // The pointer may be null, and a 0305 lacking COD_CCUS or FUNC is left out too. The
            // 0300 line above it is written in either case.
            const TRegistro0305* use = asset.Registro0305.get();
            if (use != nullptr && !use->COD_CCUS.empty() && !use->FUNC.empty()) Write("0305", *use, k0305);
        }
    }
    for (const TRegistro0400& n : r.Registro0400) Write("0400", n, k0400);
    for (const TRegistro0450& i : r.Registro0450) Write("0450", i, k0450);
    for (const TRegistro0460& o : r.Registro0460) Write("0460", o, k0460);
    // Here the gate covers the hooks as well: in an earlier period nothing of the 0500 family is
    // called.
    if (DT_INI >= k2010_07) {
        BeforeFamily("0500");
        for (const TRegistro0500& account : r.Registro0500) {
            // The test for empty text must come first, because searching for an empty string finds
            // it at position 0 and would accept it.
            CheckFmt(!account.COD_NAT_CC.empty() &&
                         std::string_view("01,02,03,04,05,09,10,99").find(account.COD_NAT_CC) != std::string_view::npos,
                     "(0-0500) O código da natureza da conta/grupo de contas \"%s\" digitado é inválido!",
                     {account.COD_NAT_CC});
            CheckFmt(account.IND_CTA == "S" || account.IND_CTA == "A",
                     "(0-0500) O indicador \"%s\" do tipo de conta, deve ser informado  S ou A!", {account.IND_CTA});
            Write("0500", account, k0500);
        }
        AfterFamily("0500");
    }
    // 0600 has no date gate, and its hooks run even when the list is empty.
    BeforeFamily("0600");
    for (const TRegistro0600& c : r.Registro0600) Write("0600", c, k0600);
    AfterFamily("0600");
}

// Writes each 0150 with its 0175 lines directly below it: 0175 has no participant code, so its
// place in the file is what ties it to the participant.
void TBloco_0::WriteParticipants() {
    for (const TRegistro0150& p : Registro0001.Registro0150) {
        // Serves the messages alone. With one of the two documents empty, the joined text is
        // simply the other one.
        const std::string document = p.CNPJ + p.CPF;
        CheckFmt(IsValidCNPJ(p.CNPJ), "(0-0150) %s-%s, o CNPJ \"%s\" digitado é inválido!", {p.COD_PART, p.NOME, p.CNPJ});
        CheckFmt(IsValidCPF(p.CPF), "(0-0150) %s-%s, o CPF \"%s\" digitado é inválido!", {p.COD_PART, p.NOME, p.CPF});
        // The state comes from the first digits of COD_MUN. An empty registration passes, as does
        // one whose municipality gives no state.
        CheckFmt(IsValidParticipantIE(p.IE, p.COD_MUN),
                 "(0-0150) %s-%s, a inscrição estadual \"%s\" digitada é inválida!", {p.COD_PART, p.NOME, p.IE});
        CheckFmt(!p.NOME.empty(), "(0-0150) O nome do participante com CPF/CNPJ %s é obrigatório!", {document});
        CheckFmt(!p.END.empty(), "(0-150) O Endereço do participante \"%s - %s - CPF/CNPJ %s\" é obrigatório!",
                 {p.COD_PART, p.NOME, document});
        Write("0150", p, k0150);
        for (const TRegistro0175& change : p.Registro0175) {
            // Both ends of the period count as inside it. A change outside is reported and still
            // written.
            CheckFmt(change.DT_ALT >= DT_INI && change.DT_ALT <= DT_FIN,
                     "(0-0175) ALTERAÇÃO NO CADASTRO DE CLIENTES/FORNECEDORES: A data da alteração deve estar no "
                     "intervalo de: %s a %s!",
                     {FormatDateTime("dd/mm/yyyy", DT_INI), FormatDateTime("dd/mm/yyyy", DT_FIN)});
            Write("0175", change, k0175);
        }
    }
}

// Writes the items, each followed by its own child lines, which carry no item code of the parent
// and depend on that order. The loop is not const because the filled genre code is stored back
// into the item: "7" becomes "07" and stays so after the call. An empty genre code is left empty
// and not checked.
void TBloco_0::WriteItems() {
    BeforeFamily("0200");
    for (TRegistro0200& item : Registro0001.Registro0200) {
        // the genre code has two digits; a shorter one is filled and kept
        if (!item.COD_GEN.empty()) {
            item.COD_GEN = PadLeftZeros(item.COD_GEN, 2);
            CheckFmt(IsValidGenreCode(item.COD_GEN), "(0-0200) O código do gênero \"%s\" digitado é inválido! Produto %s %s",
                     {item.COD_GEN, item.COD_BARRA, item.DESCR_ITEM});
        }
        Write("0200", item, k0200);
        for (const TRegistro0205& former : item.Registro0205) Write("0205", former, k0205);
        // These hooks run once for each item, with or without 0206 lines, while the 0200 hooks run
        // once around the whole list.
        BeforeFamily("0206");
        for (const TRegistro0206& fuel : item.Registro0206) Write("0206", fuel, k0206);
        AfterFamily("0206");
        // For a period starting before 2015 the 0210 lines are dropped without a message, while
        // the item and its other children are still written.
        if (DT_INI >= k2015)
            for (const TRegistro0210& part : item.Registro0210) Write("0210", part, k0210);
        for (const TRegistro0220& conversion : item.Registro0220) Write("0220", conversion, k0220);
    }
    AfterFamily("0200");
}

// The count includes this line itself: after 41 lines it holds 42. It is taken after BeforeFamily,
// so that lines added by that hook are counted too; a line added to the block later would make it
// wrong.
void TBloco_0::WriteRegistro0990() {
    BeforeFamily("0990");
    Registro0990.QTD_LIN_0 = Lines() + 1;
    Write("0990", Registro0990, k0990);
    AfterFamily("0990");
}

// Assigning fresh registers also drops the lists and child records held in them. Registro0000
// loses its own copy of the period, while the writer's DT_INI and DT_FIN are not touched here; the
// two must agree again before the next file.
void TBloco_0::ClearRegisters() {
    TBlocoEFD::ClearRegisters();
    Registro0000 = TRegistro0000{};
    Registro0001 = TRegistro0001{};
    Registro0002 = TRegistro0002{};
    Registro0990 = TRegistro0990{};
}

}  // namespace qk::sped::efd
