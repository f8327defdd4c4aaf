/*
 * Writes block C: the opening line, the C100 documents with everything below them, and the closing
 * count. A caller adds documents and calls WriteRegistroC001 as often as needed; each pass takes
 * the gates, writes the lists in register order and empties them, and the lines already stored
 * keep C001 from being written again. WriteRegistroC990 must come last, since it derives its total
 * from the stored lines. Warnings about the profile depend on Bloco_0 and do not arise without it.
 */
#include "sped/efd/BlocoC.h"

#include <array>

#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "sped/common/SpedValidation.h"
#include "sped/efd/Bloco0.h"
#include "sped/efd/BlocoCLayouts.h"
#include "sped/efd/LayoutRows.h"

namespace qk::sped::efd {

namespace {

// The register types of block C in the order of their 9900 entries; C815
// and C880 follow their items one to one.
constexpr RegisterType kTypes[] = {
    {"C100"}, {"C101"}, {"C105"}, {"C110"}, {"C111"}, {"C112"}, {"C113"}, {"C114"}, {"C115"}, {"C116"},
    {"C120"}, {"C130"}, {"C140"}, {"C141"}, {"C160"}, {"C165"}, {"C170"}, {"C171"}, {"C172"}, {"C173"},
    {"C174"}, {"C175"}, {"C176"}, {"C177"}, {"C178"}, {"C179"}, {"C180"}, {"C181"}, {"C185"}, {"C186"},
    {"C190"}, {"C191"}, {"C195"}, {"C197"}, {"C300"}, {"C310"}, {"C320"}, {"C321"}, {"C330"}, {"C350"},
    {"C370"}, {"C380"}, {"C390"}, {"C400"}, {"C405"}, {"C410"}, {"C420"}, {"C425"}, {"C430"}, {"C460"},
    {"C465"}, {"C470"}, {"C480"}, {"C490"}, {"C495"}, {"C500"}, {"C510"}, {"C590"}, {"C591"}, {"C595"},
    {"C597"}, {"C600"}, {"C601"}, {"C610"}, {"C690"}, {"C700"}, {"C790"}, {"C791"}, {"C800"}, {"C810"},
    {"C815", Entry::CountOf, "C810"}, {"C850"}, {"C860"}, {"C870"}, {"C880", Entry::CountOf, "C870"}, {"C890"},
};

constexpr FieldRow<TRegistroC990> kC990[] = {{"QTD_LIN_C", Kind::Int, &TRegistroC990::QTD_LIN_C}};

// Takes four values in this order: register, direction and two profiles, as in C120, saída,
// PerfilA, PerfilB.
const std::string kNotInProfiles =
    "O Registro%s, não deve ser gerado em movimentações de %s, no %s e no %s, conforme ATO COTEPE 09/08";
// Takes two values, register and profile; the direction is already in the text.
const std::string kNotForOutputOrProfile =
    "O Registro%s, não deve ser gerado em movimentações de saída ou %s, conforme ATO COTEPE 09/08";

}  // namespace

// The base class receives the names of the opening and closing lines and the table of types, which
// lives as long as the program.
TBloco_C::TBloco_C() : TBlocoEFD("C001", "C990", kTypes) {}

// Works on the end of the C100 list, so items must be added before the next WriteRegistroC001,
// which empties that list.
TRegistroC170& TBloco_C::AddRegistroC170() {
    auto& documents = RegistroC001.RegistroC100;
    return documents.GetItem(documents.Count() - 1).RegistroC170.New();
}

TRegistroC190& TBloco_C::AddRegistroC190() {
    auto& documents = RegistroC001.RegistroC100;
    return documents.GetItem(documents.Count() - 1).RegistroC190.New();
}

// Without a Bloco_0 the answer is false for each profile asked about, so the warnings that rest on
// it stay silent.
bool TBloco_C::Profile(TQkIndPerfil profile) const {
    return Bloco_0 != nullptr && Bloco_0->Registro0000.IND_PERFIL == profile;
}

// The condition handed to CheckFmt is a plain false because the decision has already been made
// here. No result goes back to the callers, whose writing loops do not depend on the warning.
void TBloco_C::ProfileWarning(bool applies, int items, const std::string& format,
                              const std::vector<std::string>& args) {
    if (applies && items > 0) CheckFmt(false, format, args);
}

void TBloco_C::WriteRegistroC001() {
    // Comes first because later steps read gates_, such as the version test for C191 and the start
    // date in WriteRegistroC495.
    TakeGates();
    // Zero stored lines marks the first pass; on later passes the documents simply follow those
    // already written.
    if (StoredLines() == 0) Write("C001", static_cast<const TOpenBlocos&>(RegistroC001), kOpeningRows);
    // With any value but 0 the lists are neither written nor emptied.
    if (RegistroC001.IND_MOV != 0) return;
    // The order of these calls is the order of the registers in the file.
    WriteRegistroC100();
    WriteRegistroC300();
    WriteRegistroC350();
    WriteRegistroC400();
    WriteRegistroC495();
    WriteRegistroC500();
    WriteRegistroC600();
    WriteRegistroC700();
    WriteRegistroC800();
    WriteRegistroC860();
}

void TBloco_C::WriteRegistroC990() {
    // The extra one is the C990 line itself, not stored yet: after 10 stored lines it reports 11.
    RegistroC990.QTD_LIN_C = StoredLines() + 1;
    Write("C990", RegistroC990, kC990);
}

// Puts fresh records in place of the old ones, which drops any documents not yet written.
// OnCheckRegistroC100 is left as it was.
void TBloco_C::ClearRegisters() {
    TBlocoEFD::ClearRegisters();
    RegistroC001 = TRegistroC001{};
    RegistroC990 = TRegistroC990{};
}

void TBloco_C::WriteRegistroC100() {
    using namespace layout_c;
    auto& documents = RegistroC001.RegistroC100;
    bool abort = false;
    for (TRegistroC100& d : documents) {
        if (OnCheckRegistroC100) {
            OnCheckRegistroC100(d, abort);
            // A document left out here skips the checks below as well, and is still removed when
            // the list is cleared.
            if (abort) continue;
        }
        const std::string situation = SituationCode(d.COD_SIT);
        // Complains only when all three hold: model 55, a situation other than "05", and a key
        // that is empty once trimmed.
        CheckFmt(d.COD_MOD != "55" || situation == "05" || !Trim(d.CHV_NFE).empty(),
                 "(C-C100) Nota: %s\r\n         Série: %s\r\n         Emitida no dia: %s\r\n         Modelo: "
                 "%s\r\n         ChaveNF: %s\r\n",
                 {d.NUM_DOC, d.SER, FormatDateTime("dd/mm/yyyy", d.DT_DOC), d.COD_MOD, d.CHV_NFE});
        if (!SpedValidation::IsValidAccessKey(d.CHV_NFE))
            CheckFmt(false, "(C-C100) Nota %s série %s: a chave de acesso \"%s\" é inválida!",
                     {d.NUM_DOC, d.SER, d.CHV_NFE});
        if (IsVoidSituation(d.COD_SIT)) {
            // A voided document tells only which it was: the rest of its
            // line is empty and it has no children.
            d.DT_DOC = d.DT_E_S = DateTime();
            d.IND_FRT = TQkIndFrt::fNenhum;
            d.IND_PGTO = 4;
            // Starting from an empty record and copying only the identifying fields keeps amounts
            // or a participant still set in d from reaching the line.
            TRegistroC100 voided;
            voided.IND_OPER = d.IND_OPER;
            voided.IND_EMIT = d.IND_EMIT;
            voided.COD_MOD = d.COD_MOD;
            voided.COD_SIT = d.COD_SIT;
            voided.SER = d.SER;
            voided.NUM_DOC = d.NUM_DOC;
            voided.CHV_NFE = d.CHV_NFE;
            voided.IND_FRT = TQkIndFrt::fNenhum;
            voided.IND_PGTO = 4;
            Put("C100", voided, kC100Voided);
            continue;
        }
        // Model 65 has a layout of its own; the other models share kC100.
        Put("C100", d, d.COD_MOD == "65" ? std::span(kC100Consumer) : std::span(kC100));
        WriteDocumentChildren(d);
    }
    // Without this the next pass would write the same documents again.
    documents.Clear();
}

// A child line belongs to the parent line last written before it, so each loop finishes a record's
// own children before going on to the next record.
void TBloco_C::WriteDocumentChildren(TRegistroC100& d) {
    using namespace layout_c;
    for (const auto& x : d.RegistroC101) Put("C101", x, kC101);
    for (const auto& x : d.RegistroC105) {
        CheckFmt(SpedValidation::IsValidUFOrEX(x.UF), "(C-C105) UF DESTINO: A UF \"%s\" informada é inválida!", {x.UF});
        Put("C105", x, kC105);
    }
    for (const auto& x : d.RegistroC110) {
        Put("C110", x, kC110);
        // The hooks run once for each C110, even when it has no C111.
        BeforeFamily("C111");
        for (const auto& y : x.RegistroC111) Put("C111", y, kC111);
        AfterFamily("C111");
        for (const auto& y : x.RegistroC112) Put("C112", y, kC112);
        for (const auto& y : x.RegistroC113) Put("C113", y, kC113);
        for (const auto& y : x.RegistroC114) Put("C114", y, kC114);
        for (const auto& y : x.RegistroC115) Put("C115", y, kC115);
        for (const auto& y : x.RegistroC116) Put("C116", y, kC116);
    }
    // Direction alone selects the warnings: 0 raises them for C130, C160 and C165, any other value
    // for C120.
    const bool input = d.IND_OPER == 0;
    ProfileWarning(!input, d.RegistroC120.Count(), kNotInProfiles, {"C120", "saída", "PerfilA", "PerfilB"});
    BeforeFamily("C120");
    for (const auto& x : d.RegistroC120) Put("C120", x, kC120);
    AfterFamily("C120");
    ProfileWarning(input, d.RegistroC130.Count(), kNotInProfiles, {"C130", "entrada", "PerfilA", "PerfilB"});
    for (const auto& x : d.RegistroC130) Put("C130", x, kC130);
    for (const auto& x : d.RegistroC140) {
        Put("C140", x, kC140);
        for (const auto& y : x.RegistroC141) Put("C141", y, kC141);
    }
    ProfileWarning(input, d.RegistroC160.Count(), kNotInProfiles, {"C160", "entrada", "PerfilA", "PerfilB"});
    for (const auto& x : d.RegistroC160) Put("C160", x, kC160);
    ProfileWarning(input, d.RegistroC165.Count(), kNotInProfiles, {"C165", "entrada", "PerfilA", "PerfilB"});
    for (const auto& x : d.RegistroC165) Put("C165", x, kC165);
    WriteRegistroC170(d);
    for (const auto& x : d.RegistroC185) Put("C185", x, kC185);
    for (const auto& x : d.RegistroC186) Put("C186", x, kC186);
    const bool fundAmounts = FromVersion<TQkVersao::v013>(gates_);
    for (const auto& x : d.RegistroC190) {
        Put("C190", x, kC190);
        // Below version 013 the C191 items are passed over without a message, while their C190 is
        // still written.
        if (fundAmounts)
            for (const auto& y : x.RegistroC191) Put("C191", y, kC191);
    }
    for (const auto& x : d.RegistroC195) {
        Put("C195", x, kC195);
        for (const auto& y : x.RegistroC197) Put("C197", y, kC197);
    }
}

void TBloco_C::WriteRegistroC170(TRegistroC100& d) {
    using namespace layout_c;
    // C177 is written only when the declarant's state is PE; without a Bloco_0 it is left out.
    const bool pernambuco = Bloco_0 != nullptr && Bloco_0->Registro0000.UF == "PE";
    // True for an output document whatever the profile, and for any document under profile C.
    const bool retention = d.IND_OPER == 1 || Profile(TQkIndPerfil::C);
    // The hooks surround the whole item list of the document, including the lines below each C170.
    BeforeFamily("C170");
    for (const auto& item : d.RegistroC170) {
        Put("C170", item, kC170);
        for (const auto& x : item.RegistroC171) Put("C171", x, kC171);
        for (const auto& x : item.RegistroC172) Put("C172", x, kC172);
        for (const auto& x : item.RegistroC173) Put("C173", x, kC173);
        for (const auto& x : item.RegistroC174) Put("C174", x, kC174);
        for (const auto& x : item.RegistroC175) Put("C175", x, kC175);
        for (const auto& x : item.RegistroC176) Put("C176", x, kC176);
        if (pernambuco)
            for (const auto& x : item.RegistroC177) Put("C177", x, kC177);
        for (const auto& x : item.RegistroC178) Put("C178", x, kC178);
        for (const auto& x : item.RegistroC179) Put("C179", x, kC179);
        ProfileWarning(retention, item.RegistroC180.Count(), kNotForOutputOrProfile, {"C180", "PerfilC"});
        for (const auto& x : item.RegistroC180) Put("C180", x, kC180);
        ProfileWarning(retention, item.RegistroC181.Count(), kNotForOutputOrProfile, {"C181", "PerfilC"});
        for (const auto& x : item.RegistroC181) Put("C181", x, kC181);
    }
    AfterFamily("C170");
}

}  // namespace qk::sped::efd
