#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/db/Value.h"

namespace qk::db {

// One column of a table as the program declares it, once: its name, type and
// size as the database holds them, and how screens show and edit it.
struct ColumnDecl {
    std::string_view name;
    FieldType type;
    int size = 0;  // characters of a text, scale of a Money
    std::string_view displayFormat = {};
    std::string_view editFormat = {};
    std::string_view caption = {};
};

// A table's columns in the order of its creation script.
struct TableDecl {
    std::string_view name;
    std::span<const ColumnDecl> columns;

    const ColumnDecl* Find(std::string_view column) const;
    // Raises DatasetError naming the table when it has no such column.
    const ColumnDecl& Column(std::string_view column) const;
};

}  // namespace qk::db
