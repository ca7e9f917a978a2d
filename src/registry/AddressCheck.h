#pragma once
// The address rule of the add forms. A text made only of digits and dots must be a dotted quad:
// exactly three dots, digits only, no empty part, no leading zero in a non-zero part, no part above
// 255. Any other text is a host name: it is valid when the name resolver turns it into an IPv4
// address, which then replaces the text. Names the resolver does not know are invalid.
//
// Threads: any; the resolver may block (name lookup).

#include <string>
#include <string_view>

#include "registry/model/CameraInfo.h"

// 0 valid (strText holds the dotted quad); 1 empty; 2 digits and dots but not a dotted quad;
// 3 a name that could not be resolved to IPv4; 4 a resolved address that does not fit 15 bytes.
int CheckAddressText(std::string& strText);

bool IsDottedQuad(const std::string& strText);

// The port rule of the add forms and the CSV import: ParsePortDigits (registry/model/CameraInfo.h).

// Resolves a host name to a dotted quad; false when it cannot. Tests put their own in place (null
// restores the system resolver); the previous one is returned.
using AddressResolverFn = bool (*)(const std::string& strName, std::string& strDotted);
AddressResolverFn SetAddressResolver(AddressResolverFn pfn);
