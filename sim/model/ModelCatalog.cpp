/*
 * Holds the fixed model list and the table from type code to tracking role and sub type, with
 * lookups over both. Both lookups are linear scans in table order, so the first matching row wins.
 * A type code missing from kTypes gives ROLE_NONE and sub type 0, which is how the model with type
 * 90 gets no tracking. ModelCatalog builds its vector once on first call and hands out references
 * into it, so the pointers FindModel returns stay valid for the rest of the program.
 */
#include "model/ModelCatalog.h"

#include <cctype>

namespace camsim {

namespace {

// One row: a type code, its ETrackingRole value and its sub type.
struct CTypeRow {
    int32_t iCode;
    int iRole;
    int iSubType;
};

// Type code -> role and sub type, as the client reads them.
constexpr CTypeRow kTypes[] = {
    {23, ROLE_LECTURER, 12}, {24, ROLE_STUDENT, 22}, {25, ROLE_QRT, 30},      {28, ROLE_LECTURER, 10},
    {38, ROLE_STUDENT, 20},  {41, ROLE_QRX, 40},     {44, ROLE_QRX, 41},      {46, ROLE_STUDENT, 21},
    {47, ROLE_LECTURER, 11}, {48, ROLE_LECTURER, 13}, {51, ROLE_QRX, 42},     {52, ROLE_STUDENT, 23},
    {53, ROLE_LECTURER, 14}, {54, ROLE_QRX, 43},     {55, ROLE_QRP, 50},      {200, ROLE_LECTURER, 12},
    {201, ROLE_STUDENT, 22},
};

// Returns a pointer into the static table, or null for an unknown code.
const CTypeRow* _find_type(int32_t iCode)
{
    for (const CTypeRow& row : kTypes) {
        if (row.iCode == iCode) {
            return &row;
        }
    }
    return nullptr;
}

// Folds case byte by byte with toupper; the unsigned char cast keeps bytes above 127 from reaching
// toupper as negative values. Strings of different lengths never match.
bool _equal_nocase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

int TypeRole(int32_t iTypeCode)
{
    const CTypeRow* p = _find_type(iTypeCode);
    // Unknown codes give ROLE_NONE.
    return p ? p->iRole : ROLE_NONE;
}

int TypeSubType(int32_t iTypeCode)
{
    const CTypeRow* p = _find_type(iTypeCode);
    // Unknown codes give sub type 0.
    return p ? p->iSubType : 0;
}

// Rows are aggregate-initialised, so the column order must follow CModelInfo's field order.
const std::vector<CModelInfo>& ModelCatalog()
{
    //                                key     model       type streams heads 4K    wifi   rtmp
    static const std::vector<CModelInfo> s_vec = {
        {"QRA", "QRA", 28, 3, 1, false, true, 4},
        {"QRB", "QRB", 23, 3, 1, false, false, 4},
        {"QRC", "QRC", 24, 3, 1, false, false, 4},
        {"QRD", "QRD", 47, 3, 1, false, true, 4},
        {"QRE", "QRE", 46, 3, 1, false, false, 4},
        {"QRG", "QRG", 48, 3, 1, true, false, 4},
        {"QRH", "QRH", 53, 3, 1, false, false, 4},
        {"QRJ", "QRJ", 52, 3, 1, false, false, 4},
        {"QRK", "QRX-QRK", 41, 3, 1, false, false, 4},
        {"QRL", "QRX-QRL", 44, 3, 1, false, false, 4},
        {"QRM", "QRX-QRM", 51, 4, 2, false, false, 4},
        {"QRN", "QRX-QRN", 54, 3, 1, true, false, 4},
        {"QRP", "QRP", 55, 2, 1, false, false, 2},
        {"QRT", "QRT", 25, 3, 1, true, false, 4},
        {"QRS", "QRS", 38, 2, 1, false, false, 4},
        {"QRB2", "QRB2", 200, 3, 1, false, false, 4},
        {"QRC2", "QRC2", 201, 3, 1, false, false, 4},
        {"QRW", "QRW", 28, 4, 1, true, true, 4},
        {"QRZ", "QRZ", 90, 2, 1, false, true, 4},  // no tracking
    };
    return s_vec;
}

// First model whose key matches ignoring case: "qrb2" finds QRB2, while "QRB" can never match QRB2
// because the lengths differ.
const CModelInfo* FindModel(std::string_view key)
{
    for (const CModelInfo& m : ModelCatalog()) {
        if (_equal_nocase(key, m.pszKey)) {
            return &m;
        }
    }
    return nullptr;
}

// Keys joined by commas in catalogue order, with no comma before the first.
std::string ModelKeyList()
{
    std::string str;
    for (const CModelInfo& m : ModelCatalog()) {
        if (!str.empty()) {
            str += ',';
        }
        str += m.pszKey;
    }
    return str;
}

}  // namespace camsim
