#pragma once

// The generic reader and writer behind IJsonService: one template for every described
// model (see JsonModel.h for how a model is declared and the rules applied).
//
//   std::string text = Json::Write(model);                     // compact JSON
//   std::optional<Model> m = Json::Read<Model>(text);          // nullopt for "", "null"
//   Model m2 = Json::FromValue<Model>(hubArgument);            // from a parsed value
//
// Failures (invalid JSON, trailing text, a value of the wrong shape) throw JsonError
// with the path of the member that failed. Any thread; no shared mutable state.

#include "Core/Json/JsonModel.h"
#include "Core/Json/JsonStream.h"
#include "Platform/Text/Ascii.h"

#include <boost/describe.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse_options.hpp>
#include <boost/json/value.hpp>
#include <boost/mp11/algorithm.hpp>

#include <algorithm>
#include <any>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Palquin::Core::Json {

class JsonError : public std::runtime_error {
public:
    explicit JsonError(std::string message, std::string path = {})
        : std::runtime_error(Compose(message, path)), message_(std::move(message)), path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    // Adds an outer member or index in front of the path as the error unwinds.
    JsonError WithOuter(std::string_view segment, bool isIndex) const {
        std::string path(segment);
        if (isIndex) path = "[" + path + "]";
        if (!path_.empty()) path += (path_.front() == '[' ? "" : ".") + path_;
        return JsonError(message_, path);
    }

private:
    static std::string Compose(const std::string& message, const std::string& path) {
        return path.empty() ? message : message + " (at " + path + ")";
    }
    std::string message_;
    std::string path_;
};

namespace Detail {

// ---- type classification -------------------------------------------------------

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class V, class C, class A> struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};

template <class T>
concept HasProperties = requires { T::JsonProperties(); };

template <class T>
concept Described = boost::describe::has_describe_members<T>::value;

template <class T>
constexpr bool IsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// ---- writing ------------------------------------------------------------------

void AppendEscaped(std::string& out, std::string_view text);
void AppendFloat(std::string& out, double value, bool single);
void AppendRawValue(std::string& out, const boost::json::value& value);
void AppendDateTime(std::string& out, const DateTime& value);

template <class T>
bool IsNullValue(const T& value) {
    if constexpr (IsOptional<T>::value) return !value.has_value();
    else if constexpr (IsSharedPtr<T>::value) return value == nullptr;
    else if constexpr (std::is_same_v<T, boost::json::value>) return value.is_null();
    else return false;
}

template <class T> void WriteValue(std::string& out, const T& value);

template <class T>
struct ObjectTable;  // per-type member table, built once

template <class T>
struct StreamOps;  // the streaming reader's operations for T (after ObjectTable)

template <class T>
void WriteObject(std::string& out, const T& value) {
    out += '{';
    bool first = true;
    for (const auto& entry : ObjectTable<T>::Get().entries) {
        if (entry.isNull(value)) continue;
        if (!first) out += ',';
        first = false;
        out.append(entry.quotedName);
        entry.write(out, value);
    }
    out += '}';
}

template <class T>
void WriteValue(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out.append(value ? "true" : "false");
    } else if constexpr (IsInteger<T>) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, value);
        out.append(buf, r.ptr);
    } else if constexpr (std::is_same_v<T, float>) {
        AppendFloat(out, value, true);
    } else if constexpr (std::is_same_v<T, double>) {
        AppendFloat(out, value, false);
    } else if constexpr (std::is_enum_v<T>) {
        WriteValue(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        AppendEscaped(out, value);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        AppendDateTime(out, value);
    } else if constexpr (std::is_same_v<T, boost::json::value>) {
        AppendRawValue(out, value);
    } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
        if (!value) out.append("null");
        else WriteValue(out, *value);
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& item : value) {
            if (!first) out += ',';
            first = false;
            WriteValue(out, static_cast<const typename T::value_type&>(item));
        }
        out += ']';
    } else if constexpr (IsStringMap<T>::value) {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value) {
            if (!first) out += ',';
            first = false;
            AppendEscaped(out, key);
            out += ':';
            WriteValue(out, item);
        }
        out += '}';
    } else if constexpr (Described<T> || HasProperties<T>) {
        WriteObject(out, value);
    } else {
        static_assert(sizeof(T) == 0, "type is not a JSON model: describe it with BOOST_DESCRIBE_STRUCT");
    }
}

// ---- reading ------------------------------------------------------------------

[[noreturn]] void ThrowWrongKind(const char* expected, boost::json::kind got);
[[noreturn]] inline void ThrowWrongKind(const char* expected, const boost::json::value& got) {
    ThrowWrongKind(expected, got.kind());
}
// The scalar readers take a parsed value or a Scalar of the streaming reader (V is
// one of the two), so both sides read by the same code.
template <class V>
std::int64_t ReadInt64(const V& v, std::int64_t min, std::int64_t max, const char* expected);
template <class V>
double ReadDouble(const V& v, const char* expected);
template <class V>
bool ReadBool(const V& v);
template <class V>
void ReadString(const V& v, std::string& out);
template <class V>
DateTime ReadDateTime(const V& v);
#define PALQUIN_JSON_SCALAR_READERS(V)                                                               \
    extern template std::int64_t ReadInt64(const V&, std::int64_t, std::int64_t, const char*);     \
    extern template double ReadDouble(const V&, const char*);                                      \
    extern template bool ReadBool(const V&);                                                       \
    extern template void ReadString(const V&, std::string&);                                       \
    extern template DateTime ReadDateTime(const V&);
PALQUIN_JSON_SCALAR_READERS(boost::json::value)
PALQUIN_JSON_SCALAR_READERS(Scalar)
#undef PALQUIN_JSON_SCALAR_READERS
// The text with every broken UTF-8 sequence replaced by U+FFFD.
void AssignValidUtf8(std::string& out, std::string_view text);
using Platform::Text::EqualsIgnoreCase;

// A streamed integer that fits T, the usual case, taken without the common reader
// (which reads the rest and words every error).
template <class T>
bool TakeStreamedInteger(const Scalar& v, T& out) {
    if (v.kind() != boost::json::kind::int64) return false;
    const std::int64_t i = v.get_int64();
    if constexpr (std::is_signed_v<T>) {
        if (i < std::int64_t{std::numeric_limits<T>::min()} || i > std::int64_t{std::numeric_limits<T>::max()}) return false;
    } else {
        if (i < 0 || static_cast<std::uint64_t>(i) > std::uint64_t{std::numeric_limits<T>::max()}) return false;
    }
    out = static_cast<T>(i);
    return true;
}

template <class E, class V>
E ReadEnum(const V& v) {
    using U = std::underlying_type_t<E>;
    if constexpr (std::is_same_v<V, Scalar>) {
        U value;
        if (TakeStreamedInteger(v, value)) return static_cast<E>(value);
    }
    if (v.is_string()) {
        if constexpr (boost::describe::has_describe_enumerators<E>::value) {
            std::string_view text = v.get_string();
            std::optional<E> found;
            boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto D) {
                if (!found && EqualsIgnoreCase(text, D.name)) found = D.value;
            });
            if (found) return *found;
        }
    }
    return static_cast<E>(ReadInt64(v, std::numeric_limits<U>::min(), std::numeric_limits<U>::max(), "enumeration"));
}

template <class T> void ReadValue(const boost::json::value& v, T& out);

template <class T>
constexpr bool IsScalarModel = std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                               std::is_same_v<T, std::string> || std::is_same_v<T, DateTime>;

// A scalar member from a parsed value or a streamed Scalar.
template <class T, class V>
void ReadScalar(const V& v, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        out = ReadBool(v);
    } else if constexpr (IsInteger<T>) {
        if constexpr (std::is_same_v<V, Scalar>) {
            if (TakeStreamedInteger(v, out)) return;
        }
        if constexpr (std::is_unsigned_v<T>) {
            out = static_cast<T>(ReadInt64(v, 0, static_cast<std::int64_t>(std::min<std::uint64_t>(
                                                     std::numeric_limits<T>::max(), std::numeric_limits<std::int64_t>::max())),
                                           "unsigned integer"));
        } else {
            out = static_cast<T>(ReadInt64(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                                           sizeof(T) == 8 ? "int64" : "int32"));
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(ReadDouble(v, std::is_same_v<T, float> ? "float32" : "float64"));
    } else if constexpr (std::is_enum_v<T>) {
        out = ReadEnum<T>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string()) AssignValidUtf8(out, v.get_string());
        else ReadString(v, out);
    } else {
        static_assert(std::is_same_v<T, DateTime>);
        out = ReadDateTime(v);
    }
}

// The entry a member key names: the exact name first, then any letter case. Members
// usually arrive in declaration order and exact case, so the one after the last
// match (`hint`) is tried first.
// Member names are short: up to 16 bytes are compared as two words that may overlap.
[[gnu::always_inline]] inline bool SameName(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    const auto word = [](const char* p, auto zero) {
        decltype(zero) w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    if (n >= 8 && n <= 16)
        return word(x, std::uint64_t{}) == word(y, std::uint64_t{}) &&
               word(x + n - 8, std::uint64_t{}) == word(y + n - 8, std::uint64_t{});
    if (n >= 4 && n < 8)
        return word(x, std::uint32_t{}) == word(y, std::uint32_t{}) &&
               word(x + n - 4, std::uint32_t{}) == word(y + n - 4, std::uint32_t{});
    return n == 0 || std::memcmp(x, y, n) == 0;
}

inline constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);

// The search past the hint, kept out of the usual path.
template <class Entry>
[[gnu::noinline]] std::size_t SearchEntry(const std::vector<Entry>& entries, std::string_view key) {
    const std::size_t size = entries.size();
    for (std::size_t i = 0; i < size; ++i)
        if (SameName(entries[i].name, key)) return i;
    for (std::size_t i = 0; i < size; ++i)
        if (EqualsIgnoreCase(entries[i].name, key)) return i;
    return kNoEntry;
}

template <class Entry>
std::size_t FindEntryIndex(const std::vector<Entry>& entries, std::size_t hint, std::string_view key) {
    if (hint < entries.size() && SameName(entries[hint].name, key)) return hint;
    return SearchEntry(entries, key);
}

template <class Entry>
const Entry* FindEntry(const std::vector<Entry>& entries, std::size_t hint, std::string_view key) {
    const std::size_t index = FindEntryIndex(entries, hint, key);
    return index == kNoEntry ? nullptr : &entries[index];
}

template <class T>
void ReadObject(const boost::json::object& object, T& out) {
    const auto& table = ObjectTable<T>::Get();
    const auto& entries = table.entries;
    std::size_t hint = 0;
    for (const auto& member : object) {
        const auto* entry = FindEntry(entries, hint, member.key());
        if (entry == nullptr) continue;  // a member the model lacks
        hint = static_cast<std::size_t>(entry - entries.data()) + 1;
        if (member.value().is_null()) continue;  // keeps the constructor's value
        try {
            entry->read(member.value(), out);
        } catch (const JsonError& e) {
            throw e.WithOuter(entry->name, false);
        }
    }
}

template <class T>
void ReadValue(const boost::json::value& v, T& out) {
    if constexpr (IsScalarModel<T>) {
        ReadScalar(v, out);
    } else if constexpr (std::is_same_v<T, boost::json::value>) {
        out = boost::json::value(v, boost::json::storage_ptr());
    } else if constexpr (IsOptional<T>::value) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        if (!out) out.emplace();
        ReadValue(v, *out);
    } else if constexpr (IsSharedPtr<T>::value) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        if (!out) out = std::make_shared<typename T::element_type>();
        ReadValue(v, *out);
    } else if constexpr (IsVector<T>::value) {
        if (!v.is_array()) ThrowWrongKind("array", v);
        const auto& array = v.get_array();
        T result;
        result.resize(array.size());
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (array[i].is_null()) continue;  // an element that cannot be null stays default
            try {
                ReadValue(array[i], result[i]);
            } catch (const JsonError& e) {
                throw e.WithOuter(std::to_string(i), true);
            }
        }
        out = std::move(result);
    } else if constexpr (IsStringMap<T>::value) {
        if (!v.is_object()) ThrowWrongKind("object", v);
        T result;
        for (const auto& member : v.get_object()) {
            typename T::mapped_type item{};
            if (!member.value().is_null()) {
                try {
                    ReadValue(member.value(), item);
                } catch (const JsonError& e) {
                    throw e.WithOuter(member.key(), false);
                }
            }
            std::string key;
            AssignValidUtf8(key, member.key());
            result.insert_or_assign(std::move(key), std::move(item));
        }
        out = std::move(result);
    } else if constexpr (Described<T> || HasProperties<T>) {
        if (!v.is_object()) ThrowWrongKind("object", v);
        ReadObject(v.get_object(), out);
    } else {
        static_assert(sizeof(T) == 0, "type is not a JSON model: describe it with BOOST_DESCRIBE_STRUCT");
    }
}

// ---- the member table of one model -----------------------------------------------

template <class T>
struct ObjectTable {
    struct Entry {
        // What a streamed member's key meets first, side by side. The streaming
        // reader puts the member's value at `offset` in the model, read by `ops`;
        // where `ops` is null (an accessor property, or a model that cannot be made
        // to measure its members), into what `slot` gives.
        std::string_view name;
        std::size_t offset;
        const SlotOps* ops;
        Slot (*slot)(T&);
        std::string quotedName;  // "name": ready to append
        bool (*isNull)(const T&);
        void (*write)(std::string&, const T&);
        void (*read)(const boost::json::value&, T&);
    };
    std::vector<Entry> entries;

    static const ObjectTable& Get() {
        static const ObjectTable table = Build();
        return table;
    }

private:
    static std::string Quote(std::string_view name) {
        std::string quoted;
        AppendEscaped(quoted, name);
        quoted += ':';
        return quoted;
    }

    static ObjectTable Build() {
        ObjectTable table;
        if constexpr (Described<T>) {
            using Members = boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;
            // One model made here measures where each member lies, so the streaming
            // reader reaches a member without a call of its own.
            std::optional<T> probe;
            if constexpr (std::is_default_constructible_v<T>) probe.emplace();
            boost::mp11::mp_for_each<Members>([&](auto D) {
                using Descriptor = decltype(D);
                using Member = std::remove_cvref_t<decltype(std::declval<T&>().*Descriptor::pointer)>;
                std::size_t offset = 0;
                const SlotOps* ops = nullptr;
                if (probe) {
                    offset = static_cast<std::size_t>(reinterpret_cast<const char*>(&(*probe.*Descriptor::pointer)) -
                                                      reinterpret_cast<const char*>(&*probe));
                    ops = &StreamOps<Member>::ops;
                }
                table.entries.push_back(Entry{
                    D.name,
                    offset,
                    ops,
                    [](T& self) { return StreamOps<std::remove_cvref_t<decltype(self.*Descriptor::pointer)>>::Of(
                                      self.*Descriptor::pointer); },
                    Quote(D.name),
                    [](const T& self) { return IsNullValue(self.*Descriptor::pointer); },
                    [](std::string& out, const T& self) { WriteValue(out, self.*Descriptor::pointer); },
                    [](const boost::json::value& v, T& self) { ReadValue(v, self.*Descriptor::pointer); },
                });
            });
        }
        if constexpr (HasProperties<T>) {
            // Property tables are constexpr tuples; each accessor pair is fixed at compile time.
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                (AddProperty<I>(table), ...);
            }(std::make_index_sequence<std::tuple_size_v<decltype(T::JsonProperties())>>{});
        }
        return table;
    }

    template <std::size_t I>
    static void AddProperty(ObjectTable& table) {
        static constexpr auto property = std::get<I>(T::JsonProperties());
        using Value = std::remove_cvref_t<decltype((std::declval<const T&>().*property.getter)())>;
        table.entries.push_back(Entry{
            property.name,
            0,
            nullptr,
            [](T& self) { return Slot{&self, &PropertySlot<I>::ops}; },
            Quote(property.name),
            [](const T& self) { return IsNullValue((self.*property.getter)()); },
            [](std::string& out, const T& self) { WriteValue(out, (self.*property.getter)()); },
            [](const boost::json::value& v, T& self) {
                Value value = (self.*property.getter)();
                ReadValue(v, value);
                (self.*property.setter)(std::move(value));
            },
        });
    }

    // A property is read as the tree reader reads it: get, read into the copy, set.
    // Only scalars stream; a property holding a container is left to the tree.
    template <std::size_t I>
    struct PropertySlot {
        static constexpr auto property = std::get<I>(T::JsonProperties());
        using Value = std::remove_cvref_t<decltype((std::declval<const T&>().*property.getter)())>;
        static void Scalar(void* target, const Detail::Scalar& s) {
            T& self = *static_cast<T*>(target);
            Value value = (self.*property.getter)();
            StreamOps<Value>::Scalar(&value, s);
            (self.*property.setter)(std::move(value));
        }
        static void Open(void*, StreamFrame&, bool) { throw StreamFallback{}; }
        static constexpr SlotOps ops{&Scalar, &Open};
    };
};

// ---- streaming into a model ------------------------------------------------------------
// Each operation does what ReadValue does for the same value, in the same order.

template <class T>
void StreamObjectKey(StreamFrame& frame, std::string_view key) {
    const auto& entries = ObjectTable<T>::Get().entries;
    const std::size_t index = FindEntryIndex(entries, frame.hint, key);
    if (index == kNoEntry) return;  // a member the model lacks: skipped
    frame.hint = index + 1;
    frame.Meet(index);
    const auto& entry = entries[index];
    T& self = *static_cast<T*>(frame.target);
    frame.next = entry.ops ? Slot{reinterpret_cast<char*>(&self) + entry.offset, entry.ops} : entry.slot(self);
}

template <class T>
void StreamVectorElement(StreamFrame& frame) {
    auto& items = *static_cast<T*>(frame.target);
    // The length is not known before the end: room for a few at once spares the
    // short lists most replies hold two or three regrowths.
    if (items.capacity() == 0) items.reserve(4);
    items.emplace_back();
    frame.next = StreamOps<typename T::value_type>::Of(items.back());
}

template <class T>
void StreamMapKey(StreamFrame& frame, std::string_view key) {
    std::string text;
    AssignValidUtf8(text, key);
    auto [place, added] = static_cast<T*>(frame.target)->try_emplace(std::move(text));
    // Two keys that read the same: the tree keeps an exact duplicate at its first
    // place, so the order of assignment is left to it.
    if (!added) throw StreamFallback{};
    frame.next = StreamOps<typename T::mapped_type>::Of(place->second);
}

template <class T>
struct StreamOps {
    static Slot Of(T& value) { return Slot{&value, &ops}; }

    static void Scalar(void* target, const Detail::Scalar& s) {
        T& out = *static_cast<T*>(target);
        if constexpr (IsScalarModel<T>) {
            ReadScalar(s, out);
        } else if constexpr (std::is_same_v<T, boost::json::value>) {
            switch (s.kind()) {
                case boost::json::kind::bool_: out = s.get_bool(); break;
                case boost::json::kind::int64: out = s.get_int64(); break;
                case boost::json::kind::uint64: out = s.get_uint64(); break;
                case boost::json::kind::double_: out = s.get_double(); break;
                default: out = boost::json::value(s.get_string()); break;
            }
        } else if constexpr (IsOptional<T>::value) {
            if (!out) out.emplace();
            StreamOps<typename T::value_type>::Scalar(&*out, s);
        } else if constexpr (IsSharedPtr<T>::value) {
            if (!out) out = std::make_shared<typename T::element_type>();
            StreamOps<typename T::element_type>::Scalar(out.get(), s);
        } else {
            throw StreamFallback{};  // a container from a scalar: the tree reader's error
        }
    }

    static void Open(void* target, StreamFrame& frame, bool array) {
        T& out = *static_cast<T*>(target);
        if constexpr (IsOptional<T>::value) {
            if (!out) out.emplace();
            StreamOps<typename T::value_type>::Open(&*out, frame, array);
        } else if constexpr (IsSharedPtr<T>::value) {
            if (!out) out = std::make_shared<typename T::element_type>();
            StreamOps<typename T::element_type>::Open(out.get(), frame, array);
        } else if constexpr (IsVector<T>::value) {
            if (!array) throw StreamFallback{};
            out.clear();  // the tree reader assigns a new list: the same on success
            frame.target = &out;
            frame.element = &StreamVectorElement<T>;
        } else if constexpr (IsStringMap<T>::value) {
            if (array) throw StreamFallback{};
            out.clear();
            frame.target = &out;
            frame.key = &StreamMapKey<T>;
        } else if constexpr (Described<T> || HasProperties<T>) {
            if (array) throw StreamFallback{};
            frame.target = &out;
            frame.key = &StreamObjectKey<T>;
            frame.Reserve(ObjectTable<T>::Get().entries.size());
        } else {
            throw StreamFallback{};  // a raw value or a scalar from a container
        }
    }

    static constexpr SlotOps ops{&Scalar, &Open};
};

// Parses strict JSON (no comments, no trailing commas, nothing after the value);
// throws JsonError.
boost::json::value Parse(std::string_view text, boost::json::storage_ptr storage = {});
// The options of every parse, streamed or not.
boost::json::parse_options ParseOptions();
bool IsBlank(std::string_view text);

// The two ways of reading a whole text (Read below picks): through a parsed tree,
// and straight from the text (false when the tree must read it).
template <class T>
std::optional<T> ReadThroughTree(std::string_view text) {
    // The parsed tree is scratch: one arena, released at once after mapping.
    unsigned char buffer[4096];
    boost::json::monotonic_resource arena(buffer, sizeof buffer);
    const boost::json::value root = Parse(text, &arena);
    if (root.is_null()) return std::nullopt;
    T result{};
    ReadValue(root, result);
    return result;
}

template <class T>
bool ReadStreamed(std::string_view text, std::optional<T>& out) {
    out.reset();
    constexpr auto restart = [](void* target) { static_cast<std::optional<T>*>(target)->reset(); };
    if (StreamRead(text, StreamOps<std::optional<T>>::Of(out), restart)) return true;
    out.reset();
    return false;
}

}  // namespace Detail

// ---- public entry points -----------------------------------------------------------

template <class T>
std::string Write(const T& value) {
    std::string out;
    out.reserve(128);
    Detail::WriteValue(out, value);
    return out;
}

// Reads into an existing object: members the JSON lacks or sends as null keep their value.
template <class T>
void ReadInto(const boost::json::value& value, T& out) {
    if (value.is_null()) return;
    Detail::ReadValue(value, out);
}

// A null value gives nullopt.
template <class T>
std::optional<T> FromValue(const boost::json::value& value) {
    if (value.is_null()) return std::nullopt;
    T result{};
    Detail::ReadValue(value, result);
    return result;
}

template <class T>
boost::json::value ToValue(const T& value) {
    return Detail::Parse(Write(value));
}

// Empty or blank text and the literal null give nullopt.
template <class T>
std::optional<T> Read(std::string_view text) {
    if (Detail::IsBlank(text)) return std::nullopt;
    std::optional<T> result;
    // Anything the streaming read does not match (errors included) reads through the
    // tree, so results and errors are the tree reader's.
    if (!Detail::ReadStreamed(text, result)) result = Detail::ReadThroughTree<T>(text);
    return result;
}

// A model chosen at run time: JsonType::Of<QuadrupleQuestion>().
struct JsonType {
    std::string_view name;
    std::any (*read)(const boost::json::value&);

    template <class T>
    static JsonType Of(std::string_view name = {}) {
        return JsonType{name, [](const boost::json::value& v) -> std::any {
                            if (v.is_null()) return {};
                            T result{};
                            Detail::ReadValue(v, result);
                            return result;
                        }};
    }
};

}  // namespace Palquin::Core::Json
