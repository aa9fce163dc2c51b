#pragma once

// Small helpers for the readers that walk many thousands of nodes (the
// database at start): they avoid a call into the XML library where a
// pointer test does.

#include <bit>
#include <pugixml.hpp>

namespace core {

// Whether a node or attribute handle is empty. pugixml's handles are a
// pointer, and its own test is a call into the library, which adds up over
// the nodes of a large database.
template <typename Handle>
inline bool isNull(Handle h)
{
    static_assert(sizeof(Handle) == sizeof(void *));
    return std::bit_cast<const void *>(h) == nullptr;
}

// The UTF-8 text of an element that holds at most one text node ("" for an
// empty one), or null when it holds anything else.
inline const char *plainText(pugi::xml_node n)
{
    const pugi::xml_node c = n.first_child();
    if (isNull(c))
        return "";
    if (!isNull(c.next_sibling()))
        return nullptr;
    const pugi::xml_node_type type = c.type();
    if (type == pugi::node_pcdata || type == pugi::node_cdata)
        return c.value();
    return nullptr;
}

} // namespace core
