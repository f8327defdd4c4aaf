#pragma once
#include <string>

#include "platform/db/Dataset.h"
#include "platform/text/Strings.h"

namespace qk::invoicing {

// A note's state as the user reads it, from its SITUACAO and NFE_PROTOCOLO:
// "Cancelada", "Denegada", "Normal" once authorised, "Não enviada" before.
inline std::string SituationText(const db::Dataset& note) {
    const std::string situation = Trim(note.FieldByName("SITUACAO").AsString());
    if (situation == "C") return "Cancelada";
    if (situation == "D") return "Denegada";
    if (situation != "N") return {};
    return Trim(note.FieldByName("NFE_PROTOCOLO").AsString()).empty() ? "Não enviada" : "Normal";
}

}  // namespace qk::invoicing
