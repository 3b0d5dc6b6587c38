// The member list of a plain record: declared once, in saved order, shared by the JSON and MessagePack
// mappers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// No converter: the member is mapped by its own type.
struct NoConverter {};

// Describes one member as a compile-time value. Owner is the class the member pointer belongs to,
// which may be a base of the record being mapped; a mapper therefore converts the record to Owner&
// before applying the pointer.
template <class Owner, class Member, class Converter = NoConverter> struct FieldInfo {
    using OwnerType = Owner;
    using MemberType = Member;
    using ConverterType = Converter;

    // Points at the string literal given to Field, which lives as long as the program.
    // MsgPackReadContext relies on that: it keeps this pointer in its path without copying the
    // text.
    const char* name;
    // Characters in the name without the closing zero, in the form JsonWriter::Key takes.
    std::size_t length;
    // Holds no address of a particular object, so one description serves all instances of the
    // record.
    Member Owner::*member;
    Converter converter;
};

// One member of a record. The name is the one written to JSON; the member pointer may point into a base
// record, so a derived record can list its base's members first.
template <std::size_t N, class Owner, class Member>
constexpr FieldInfo<Owner, Member> Field(const char (&name)[N], Member Owner::*member) {
    // N counts the literal's closing zero: "value" has N = 6 and a length of 5.
    return {name, N - 1, member, NoConverter{}};
}

// A member with its own JSON (and optionally MessagePack) form, for example a count saved as text.
// The converter is a stateless type; see JsonRecord.h for what it provides.
template <std::size_t N, class Owner, class Member, class Converter>
constexpr FieldInfo<Owner, Member, Converter> Field(const char (&name)[N], Member Owner::*member,
                                                    Converter converter) {
    // The converter's type becomes part of the FieldInfo type, so a mapper can test at compile
    // time which functions it offers, as PutField and GetField do for the MessagePack pair.
    return {name, N - 1, member, converter};
}

// A record is any class with `static constexpr auto Fields()` returning a tuple of FieldInfo.
template <class T>
concept Record = std::is_class_v<T> && requires {
    std::tuple_size<decltype(T::Fields())>::value;
};

// One compile-time tuple per record type, which mappers walk with std::apply. Its order is the
// saved order: in MessagePack a member is known only by its position, so swapping two entries or
// inserting one in the middle makes older data land in the wrong members. A new entry at the end
// is simply missing from older arrays and keeps its constructed value.
template <class T> inline constexpr auto recordFields = T::Fields();

// Counts the entries from the tuple's type alone, without needing its value. Base members listed
// by ENGINE_FIELDS_EXTEND are included.
template <class T> inline constexpr std::size_t recordFieldCount = std::tuple_size_v<decltype(T::Fields())>;

// Tells lists from other member types at compile time. The match is on the exact type: a const or
// reference-qualified vector counts as false, so strip qualifiers before asking.
template <class T> struct IsVector : std::false_type {};
// Takes the allocator as a parameter too, so vectors with a custom allocator also match.
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

// The same exact-type test for optional members; an optional holding a vector is an optional here
// and not a vector.
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

} // namespace engine

// ENGINE_FIELDS(Type, a, b, c) inside a record declares its members a, b, c in that order under their own
// names; ENGINE_FIELDS_EXTEND(Type, Base, d, e) lists Base's members first. Records with a converted
// member write their Fields() by hand with engine::Field.
#define ENGINE_FIELDS(Type, ...)                                                                             \
    static constexpr auto Fields() {                                                                         \
        using EngineSelf_ = Type;                                                                            \
        return std::make_tuple(ENGINE_FIELDS_EACH_(ENGINE_FIELD_ONE_, __VA_ARGS__));                         \
    }

// Joins two tuples, so Base must have a Fields() of its own, and it may itself come from this
// macro, which allows several levels. Base's entries keep Base as their Owner. With a, b in Base
// and d, e here the order is a, b, d, e; a member later added to Base moves d and e one place
// along in MessagePack arrays.
#define ENGINE_FIELDS_EXTEND(Type, Base, ...)                                                                \
    static constexpr auto Fields() {                                                                         \
        using EngineSelf_ = Type;                                                                            \
        return std::tuple_cat(Base::Fields(),                                                                \
                              std::make_tuple(ENGINE_FIELDS_EACH_(ENGINE_FIELD_ONE_, __VA_ARGS__)));         \
    }

// Turns a member into a Field call: `count` becomes Field("count", &EngineSelf_::count). The name
// in the saved text is thus the C++ name, and renaming the member changes the JSON key.
// EngineSelf_ is the alias set up inside Fields(), so this works only there.
#define ENGINE_FIELD_ONE_(m) ::engine::Field(#m, &EngineSelf_::m)

// Applies F to each argument, comma-separated (up to 64 arguments).
#define ENGINE_FIELDS_EXPAND_(x) x
// Chooses the helper by argument count. The members come first and push the helper names to the
// right, so the 65th item is the helper whose number equals the count: with three members it is
// the 62nd name, ENGINE_FE03_. At least one member is needed, since an empty list would still
// expand to a Field call with no member. The EXPAND_ wrapper forces another scan, for
// preprocessors that pass __VA_ARGS__ on as a single argument.
#define ENGINE_FIELDS_EACH_(F, ...)                                                                          \
    ENGINE_FIELDS_EXPAND_(ENGINE_FIELDS_PICK_(                                                               \
        __VA_ARGS__, ENGINE_FE64_, ENGINE_FE63_, ENGINE_FE62_, ENGINE_FE61_, ENGINE_FE60_, ENGINE_FE59_,     \
        ENGINE_FE58_, ENGINE_FE57_, ENGINE_FE56_, ENGINE_FE55_, ENGINE_FE54_, ENGINE_FE53_, ENGINE_FE52_,    \
        ENGINE_FE51_, ENGINE_FE50_, ENGINE_FE49_, ENGINE_FE48_, ENGINE_FE47_, ENGINE_FE46_, ENGINE_FE45_,    \
        ENGINE_FE44_, ENGINE_FE43_, ENGINE_FE42_, ENGINE_FE41_, ENGINE_FE40_, ENGINE_FE39_, ENGINE_FE38_,    \
        ENGINE_FE37_, ENGINE_FE36_, ENGINE_FE35_, ENGINE_FE34_, ENGINE_FE33_, ENGINE_FE32_, ENGINE_FE31_,    \
        ENGINE_FE30_, ENGINE_FE29_, ENGINE_FE28_, ENGINE_FE27_, ENGINE_FE26_, ENGINE_FE25_, ENGINE_FE24_,    \
        ENGINE_FE23_, ENGINE_FE22_, ENGINE_FE21_, ENGINE_FE20_, ENGINE_FE19_, ENGINE_FE18_, ENGINE_FE17_,    \
        ENGINE_FE16_, ENGINE_FE15_, ENGINE_FE14_, ENGINE_FE13_, ENGINE_FE12_, ENGINE_FE11_, ENGINE_FE10_,    \
        ENGINE_FE09_, ENGINE_FE08_, ENGINE_FE07_, ENGINE_FE06_, ENGINE_FE05_, ENGINE_FE04_, ENGINE_FE03_,    \
        ENGINE_FE02_, ENGINE_FE01_)(F, __VA_ARGS__))
// Drops 64 arguments and yields the next one. The number of placeholders must equal the highest
// helper number in the list above, or each count would select the wrong helper.
#define ENGINE_FIELDS_PICK_(_01, _02, _03, _04, _05, _06, _07, _08, _09, _10, _11, _12, _13, _14, _15, _16,  \
                            _17, _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32,  \
                            _33, _34, _35, _36, _37, _38, _39, _40, _41, _42, _43, _44, _45, _46, _47, _48,  \
                            _49, _50, _51, _52, _53, _54, _55, _56, _57, _58, _59, _60, _61, _62, _63, _64,  \
                            NAME, ...)                                                                       \
    NAME
// Ends the chain. It adds no comma, so the result is a clean argument list for std::make_tuple.
#define ENGINE_FE01_(F, x) F(x)
// Applies F to the first argument and hands the rest to the helper one number lower, so
// ENGINE_FE03_(F, a, b, c) becomes F(a), F(b), F(c). A macro is not expanded again inside its own
// expansion, which is why each count needs a helper of its own instead of one that calls itself.
#define ENGINE_FE02_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE01_(F, __VA_ARGS__))
#define ENGINE_FE03_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE02_(F, __VA_ARGS__))
#define ENGINE_FE04_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE03_(F, __VA_ARGS__))
#define ENGINE_FE05_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE04_(F, __VA_ARGS__))
#define ENGINE_FE06_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE05_(F, __VA_ARGS__))
#define ENGINE_FE07_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE06_(F, __VA_ARGS__))
#define ENGINE_FE08_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE07_(F, __VA_ARGS__))
#define ENGINE_FE09_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE08_(F, __VA_ARGS__))
#define ENGINE_FE10_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE09_(F, __VA_ARGS__))
#define ENGINE_FE11_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE10_(F, __VA_ARGS__))
#define ENGINE_FE12_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE11_(F, __VA_ARGS__))
#define ENGINE_FE13_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE12_(F, __VA_ARGS__))
#define ENGINE_FE14_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE13_(F, __VA_ARGS__))
#define ENGINE_FE15_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE14_(F, __VA_ARGS__))
#define ENGINE_FE16_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE15_(F, __VA_ARGS__))
#define ENGINE_FE17_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE16_(F, __VA_ARGS__))
#define ENGINE_FE18_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE17_(F, __VA_ARGS__))
#define ENGINE_FE19_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE18_(F, __VA_ARGS__))
#define ENGINE_FE20_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE19_(F, __VA_ARGS__))
#define ENGINE_FE21_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE20_(F, __VA_ARGS__))
#define ENGINE_FE22_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE21_(F, __VA_ARGS__))
#define ENGINE_FE23_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE22_(F, __VA_ARGS__))
#define ENGINE_FE24_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE23_(F, __VA_ARGS__))
#define ENGINE_FE25_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE24_(F, __VA_ARGS__))
#define ENGINE_FE26_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE25_(F, __VA_ARGS__))
#define ENGINE_FE27_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE26_(F, __VA_ARGS__))
#define ENGINE_FE28_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE27_(F, __VA_ARGS__))
#define ENGINE_FE29_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE28_(F, __VA_ARGS__))
#define ENGINE_FE30_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE29_(F, __VA_ARGS__))
#define ENGINE_FE31_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE30_(F, __VA_ARGS__))
// Every step must call exactly the number below it. A skipped or repeated number would reach
// ENGINE_FE01_ with too many or too few arguments and stop the build.
#define ENGINE_FE32_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE31_(F, __VA_ARGS__))
#define ENGINE_FE33_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE32_(F, __VA_ARGS__))
#define ENGINE_FE34_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE33_(F, __VA_ARGS__))
#define ENGINE_FE35_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE34_(F, __VA_ARGS__))
#define ENGINE_FE36_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE35_(F, __VA_ARGS__))
#define ENGINE_FE37_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE36_(F, __VA_ARGS__))
#define ENGINE_FE38_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE37_(F, __VA_ARGS__))
#define ENGINE_FE39_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE38_(F, __VA_ARGS__))
#define ENGINE_FE40_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE39_(F, __VA_ARGS__))
#define ENGINE_FE41_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE40_(F, __VA_ARGS__))
#define ENGINE_FE42_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE41_(F, __VA_ARGS__))
#define ENGINE_FE43_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE42_(F, __VA_ARGS__))
#define ENGINE_FE44_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE43_(F, __VA_ARGS__))
#define ENGINE_FE45_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE44_(F, __VA_ARGS__))
#define ENGINE_FE46_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE45_(F, __VA_ARGS__))
#define ENGINE_FE47_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE46_(F, __VA_ARGS__))
#define ENGINE_FE48_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE47_(F, __VA_ARGS__))
#define ENGINE_FE49_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE48_(F, __VA_ARGS__))
#define ENGINE_FE50_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE49_(F, __VA_ARGS__))
#define ENGINE_FE51_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE50_(F, __VA_ARGS__))
#define ENGINE_FE52_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE51_(F, __VA_ARGS__))
#define ENGINE_FE53_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE52_(F, __VA_ARGS__))
#define ENGINE_FE54_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE53_(F, __VA_ARGS__))
#define ENGINE_FE55_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE54_(F, __VA_ARGS__))
#define ENGINE_FE56_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE55_(F, __VA_ARGS__))
#define ENGINE_FE57_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE56_(F, __VA_ARGS__))
#define ENGINE_FE58_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE57_(F, __VA_ARGS__))
#define ENGINE_FE59_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE58_(F, __VA_ARGS__))
#define ENGINE_FE60_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE59_(F, __VA_ARGS__))
#define ENGINE_FE61_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE60_(F, __VA_ARGS__))
#define ENGINE_FE62_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE61_(F, __VA_ARGS__))
#define ENGINE_FE63_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE62_(F, __VA_ARGS__))
// The upper limit. To allow 65 members, add ENGINE_FE65_ here, put its name at the front of the
// list in ENGINE_FIELDS_EACH_ and add one placeholder before NAME in ENGINE_FIELDS_PICK_; all
// three must change together.
#define ENGINE_FE64_(F, x, ...) F(x), ENGINE_FIELDS_EXPAND_(ENGINE_FE63_(F, __VA_ARGS__))
