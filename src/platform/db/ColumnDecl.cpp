/*
 * Looks up a table's declared column by name, ignoring case, with a linear search; Find answers
 * null for an unknown name, where Column raises.
 */
#include "platform/db/ColumnDecl.h"

#include "platform/db/Errors.h"
#include "platform/text/Strings.h"

namespace qk::db {

const ColumnDecl* TableDecl::Find(std::string_view column) const {
    for (const ColumnDecl& c : columns)
        if (qk::SameText(c.name, column)) return &c;
    return nullptr;
}

const ColumnDecl& TableDecl::Column(std::string_view column) const {
    if (const ColumnDecl* c = Find(column)) return *c;
    throw DatasetError("Coluna \"" + std::string(column) + "\" não declarada na tabela " + std::string(name));
}

}  // namespace qk::db
