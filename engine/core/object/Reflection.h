/*
 * Turns C++ member declarations into runtime tables, so that generic code can walk a value it
 * knows only through a void pointer. The macros at the end expand to functions that build one
 * static FStructInfo on first call: each D2_FIELD adds an FPropertyInfo through TStructBuilder,
 * and Describe picks its kind from the member's type at compile time, recursing into elements,
 * keys and values. Readers step from owner to field with ValuePtr, switch on Kind, and go through
 * Ops for containers. Structure, enum and operation tables are linked by raw pointers to
 * function-local statics, so readers do not own them.
 */
#pragma once
// Structure descriptions: the ordered fields of a structure (or of a class's
// reflected members) with their names and kinds, used by the JSON converter and
// saved games.
//
//   struct FMySettings {
//     D2_STRUCT(FMySettings)
//     float Speed = 1; std::vector<FString> Names;
//   };
//   D2_DEFINE_STRUCT(FMySettings, D2_FIELD(Speed), D2_FIELD(Names))     // in a .cpp
//
//   D2_ENUM(EMyMode, View, Design)                                      // after the enum
//   D2_DEFINE_CLASS_PROPERTIES(UMySaveGame, D2_FIELD(Settings))         // reflected class members
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object/Object.h"

// The kind decides which optional members of FPropertyInfo Describe fills: Struct for Struct, Enum
// and EnumSize for Enum, ObjectClass for Object, Ops and Inner for Array and Set, and Ops, Inner
// and Key for Map. Scalars and String fill none of them, so check Kind before following those
// pointers.
enum class EPropertyKind : uint8 {
  Bool, UInt8, Int32, Int64, Float, Double, String, Enum, Struct, Array, Set, Map, Object, SoftObject
};

struct FEnumInfo {
  std::string Name;
  // D2_ENUM widens each value to int64, so one table type serves enums of different storage sizes.
  std::vector<std::pair<std::string, int64>> Entries;
  // The entry's name, or empty when the value has none.
  std::string NameOf(int64 Value) const;
  // The value of a name (ignoring case, with or without "EType::"), or false.
  bool ValueOf(std::string_view EntryName, int64& OutValue) const;
};

struct FStructInfo;
struct FPropertyInfo;

// Type-erased operations on a container field (arrays, sets, maps).
struct FContainerOps {
  // Num and Clear are set for all three container kinds. The rest stay null where they do not
  // apply: arrays have no ForEach or Add, while sets and maps have no At, AtConst or Resize.
  size_t (*Num)(const void* Container) = nullptr;
  void (*Clear)(void* Container) = nullptr;
  // Arrays: element access and resize.
  void* (*At)(void* Container, size_t Index) = nullptr;
  const void* (*AtConst)(const void* Container, size_t Index) = nullptr;
  void (*Resize)(void* Container, size_t NewNum) = nullptr;
  // Sets and maps: visit entries in order; add an entry built by the callback.
  void (*ForEach)(const void* Container, const std::function<void(const void* Key, const void* Value)>& Visit) = nullptr;
  // Builds a default key (and value) with Fill, then inserts; Fill receives (Key, Value).
  void (*Add)(void* Container, const std::function<void(void* Key, void* Value)>& Fill) = nullptr;
};

// Describes one field, or the element, key or value type of a container. Descriptions nest: a
// std::map<std::string, std::vector<float>> becomes a Map whose Key is String and whose Inner is
// an Array with a Float Inner.
struct FPropertyInfo {
  std::string Name;
  EPropertyKind Kind = EPropertyKind::Int32;
  // From the owner (structure or object) to this field; null for container elements.
  void* (*Access)(void* Owner) = nullptr;
  const FStructInfo* Struct = nullptr;  // Kind == Struct
  const FEnumInfo* Enum = nullptr;      // Kind == Enum
  size_t EnumSize = 1;                  // bytes of the enum's storage
  const UClass* ObjectClass = nullptr;  // Kind == Object / SoftObject
  // Shared ownership means that copying a description shares its nested ones instead of cloning
  // the tree.
  std::shared_ptr<FPropertyInfo> Inner;  // element (Array/Set) or value (Map)
  std::shared_ptr<FPropertyInfo> Key;    // Map key
  const FContainerOps* Ops = nullptr;

  // Access is called unchecked, so use this on entries of FStructInfo::Fields. Elements, keys and
  // values have a null Access, and their addresses come from Ops instead.
  void* ValuePtr(void* Owner) const { return Access(Owner); }
  // The const_cast only satisfies Access's signature: the accessor computes an address without
  // writing, and the result is const again.
  const void* ValuePtr(const void* Owner) const { return Access(const_cast<void*>(Owner)); }
};

struct FStructInfo {
  std::string Name;
  // Follows the order of the D2_FIELD list, which may differ from the declaration order because
  // each Access goes through a member pointer rather than a position.
  std::vector<FPropertyInfo> Fields;
  // Fresh default instance handling, for containers of structures.
  const FPropertyInfo* FindField(std::string_view FieldName, bool bIgnoreCase = true) const;
};

// Enum value access independent of the enum's size.
int64 ReadEnumValue(const void* Ptr, size_t Size);
// Pass FPropertyInfo::EnumSize as Size, since the untyped pointer cannot tell how many bytes the
// enum occupies.
void WriteEnumValue(void* Ptr, size_t Size, int64 Value);

template <class T>
struct TPropertyTraits;

namespace D2Reflection {
template <class T>
concept HasStaticStruct = requires { { T::StaticStruct() } -> std::convertible_to<const FStructInfo&>; };
// The unqualified call is resolved by argument-dependent lookup on T*, so D2DescribeStruct must be
// declared in T's own namespace. HasEnumInfo finds D2DescribeEnum the same way, which is why
// D2_ENUM belongs beside its enum.
template <class T>
concept HasExternalStruct = requires(T* P) { { D2DescribeStruct(P) } -> std::convertible_to<const FStructInfo&>; };
template <class T>
concept HasEnumInfo = std::is_enum_v<T> && requires(T* P) { { D2DescribeEnum(P) } -> std::convertible_to<const FEnumInfo&>; };

// A type's own StaticStruct wins over an external description. The null pointer in the other
// branch only selects the overload; the generated function leaves that parameter unnamed.
template <class T>
const FStructInfo& StructOf() {
  if constexpr (HasStaticStruct<T>) {
    return T::StaticStruct();
  } else {
    return D2DescribeStruct(static_cast<T*>(nullptr));
  }
}

template <class T>
void Describe(FPropertyInfo& P);

// Builds one table per element type. The lambdas capture nothing, so they convert to the plain
// function pointers of FContainerOps, and the cast inside each is valid only for a std::vector<T>.
template <class T>
struct TArrayOps {
  static const FContainerOps* Get() {
    static const FContainerOps Ops = [] {
      FContainerOps O;
      O.Num = [](const void* C) { return static_cast<const std::vector<T>*>(C)->size(); };
      O.Clear = [](void* C) { static_cast<std::vector<T>*>(C)->clear(); };
      // The index is not range-checked, so compare it with Num first. The address goes stale once
      // Resize reallocates or Clear runs.
      O.At = [](void* C, size_t I) -> void* { return &(*static_cast<std::vector<T>*>(C))[I]; };
      O.AtConst = [](const void* C, size_t I) -> const void* { return &(*static_cast<const std::vector<T>*>(C))[I]; };
      // Growing from 2 to 5 appends three value-initialised elements and keeps the first two, so T
      // must be default constructible; shrinking destroys the tail.
      O.Resize = [](void* C, size_t N) { static_cast<std::vector<T>*>(C)->resize(N); };
      return O;
    }();
    return &Ops;
  }
};

template <class SetT>
struct TSetOps {
  using T = typename SetT::value_type;
  static const FContainerOps* Get() {
    static const FContainerOps Ops = [] {
      FContainerOps O;
      O.Num = [](const void* C) { return static_cast<const SetT*>(C)->size(); };
      O.Clear = [](void* C) { static_cast<SetT*>(C)->clear(); };
      O.ForEach = [](const void* C, const std::function<void(const void*, const void*)>& Visit) {
        // Sets have no mapped value, so Visit gets null as its second argument. Elements are
        // passed as const because changing one in place could break the set's ordering.
        for (const T& E : *static_cast<const SetT*>(C)) Visit(&E, nullptr);
      };
      O.Add = [](void* C, const std::function<void(void*, void*)>& Fill) {
        // The element is filled outside the set because its position depends on its final value.
        // Inserting one that is already present leaves the set unchanged, so Num may not grow
        // after Add.
        T E{};
        Fill(&E, nullptr);
        static_cast<SetT*>(C)->insert(std::move(E));
      };
      return O;
    }();
    return &Ops;
  }
};

template <class MapT>
struct TMapOps {
  using K = typename MapT::key_type;
  using V = typename MapT::mapped_type;
  static const FContainerOps* Get() {
    static const FContainerOps Ops = [] {
      FContainerOps O;
      O.Num = [](const void* C) { return static_cast<const MapT*>(C)->size(); };
      O.Clear = [](void* C) { static_cast<MapT*>(C)->clear(); };
      O.ForEach = [](const void* C, const std::function<void(const void*, const void*)>& Visit) {
        for (const auto& [Key, Value] : *static_cast<const MapT*>(C)) Visit(&Key, &Value);
      };
      O.Add = [](void* C, const std::function<void(void*, void*)>& Fill) {
        // Key and value are completed before the map is touched, so Fill never sees a
        // half-inserted entry. A repeated key overwrites: adding "a" with 1 and then "a" with 2
        // leaves one entry holding 2.
        K Key{};
        V Value{};
        Fill(&Key, &Value);
        (*static_cast<MapT*>(C))[std::move(Key)] = std::move(Value);
      };
      return O;
    }();
    return &Ops;
  }
};

// These traits recognise a container by partial specialisation, whatever its allocator or
// comparator. Other containers, such as std::unordered_map, match none of them and end in the
// static_assert of Describe.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsSet : std::false_type {};
template <class T, class C, class A>
struct IsSet<std::set<T, C, A>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class T>
struct IsObjectPtr : std::false_type {};
template <class T>
struct IsObjectPtr<TObjectPtr<T>> : std::true_type {
  using Element = T;
};

// Fills everything that follows from the type alone; Name and Access are left to
// TStructBuilder::Field. Types are compared exactly, so T must arrive without const or reference.
template <class T>
void Describe(FPropertyInfo& P) {
  if constexpr (std::is_same_v<T, bool>) {
    P.Kind = EPropertyKind::Bool;
  } else if constexpr (HasEnumInfo<T>) {
    P.Kind = EPropertyKind::Enum;
    // Keeps the address of the table returned by D2DescribeEnum, which must therefore outlive this
    // description; the one D2_ENUM generates returns a static reference.
    P.Enum = &D2DescribeEnum(static_cast<T*>(nullptr));
    P.EnumSize = sizeof(T);
  } else if constexpr (std::is_same_v<T, uint8>) {
    P.Kind = EPropertyKind::UInt8;
  } else if constexpr (std::is_same_v<T, int32>) {
    P.Kind = EPropertyKind::Int32;
  } else if constexpr (std::is_same_v<T, int64>) {
    P.Kind = EPropertyKind::Int64;
  } else if constexpr (std::is_same_v<T, float>) {
    P.Kind = EPropertyKind::Float;
  } else if constexpr (std::is_same_v<T, double>) {
    P.Kind = EPropertyKind::Double;
  } else if constexpr (std::is_same_v<T, std::string>) {
    P.Kind = EPropertyKind::String;
  } else if constexpr (HasStaticStruct<T> || HasExternalStruct<T>) {
    P.Kind = EPropertyKind::Struct;
    // Asking for the nested structure builds its description now if it does not exist yet. A
    // structure must therefore not reach itself through its fields, even inside an array, as that
    // would re-enter a static still being initialised.
    P.Struct = &StructOf<T>();
  } else if constexpr (IsVector<T>::value) {
    P.Kind = EPropertyKind::Array;
    P.Inner = std::make_shared<FPropertyInfo>();
    // Recursion handles nesting to any depth: for a vector of vectors of int32, this call
    // describes the inner vector and recurses once more for int32.
    Describe<typename T::value_type>(*P.Inner);
    P.Ops = TArrayOps<typename T::value_type>::Get();
  } else if constexpr (IsSet<T>::value) {
    P.Kind = EPropertyKind::Set;
    P.Inner = std::make_shared<FPropertyInfo>();
    Describe<typename T::value_type>(*P.Inner);
    P.Ops = TSetOps<T>::Get();
  } else if constexpr (IsMap<T>::value) {
    P.Kind = EPropertyKind::Map;
    P.Key = std::make_shared<FPropertyInfo>();
    Describe<typename T::key_type>(*P.Key);
    P.Inner = std::make_shared<FPropertyInfo>();
    Describe<typename T::mapped_type>(*P.Inner);
    P.Ops = TMapOps<T>::Get();
  } else if constexpr (IsObjectPtr<T>::value) {
    P.Kind = EPropertyKind::Object;  // stored as TObjectPtr<Element>
    P.ObjectClass = IsObjectPtr<T>::Element::StaticClass();
  } else {
    // The condition depends on T so that it fails only when this branch is instantiated. A uint32
    // field, for example, stops the build here instead of being stored under a wrong kind.
    static_assert(sizeof(T) == 0, "this field type has no description");
  }
}

// Collects the fields of one Owner while the static description is being initialised. The
// generated code names its instance B, and D2_FIELD relies on that name.
template <class Owner>
class TStructBuilder {
 public:
  explicit TStructBuilder(const char* Name) { Info.Name = Name; }
  template <auto Member>
  void Field(const char* Name) {
    using FieldType = std::remove_cvref_t<decltype(std::declval<Owner&>().*Member)>;
    FPropertyInfo P;
    P.Name = Name;
    // Member is a template argument, so the lambda needs no capture and can be a plain function
    // pointer. O must be the address of the Owner object itself, as a void pointer allows no
    // base-class adjustment.
    P.Access = [](void* O) -> void* { return &(static_cast<Owner*>(O)->*Member); };
    Describe<FieldType>(P);
    Info.Fields.push_back(std::move(P));
  }
  // Moves the collected description out, so call it once, after the last Field.
  FStructInfo Build() { return std::move(Info); }

 private:
  FStructInfo Info;
};

struct FClassPropertiesRegistrar {
  // Runs during static initialisation, through the object that D2_DEFINE_CLASS_PROPERTIES defines.
  // Info has to outlive the class's use of it, which the function-local static ensures.
  FClassPropertiesRegistrar(UClass* Class, const FStructInfo* Info) { Class->SetProperties(Info); }
};
}  // namespace D2Reflection

#define D2_STRUCT(Type) \
 public:                \
  static const FStructInfo& StaticStruct();

// Expands to a call on the local builder B. Commas between entries become comma operators, which
// evaluate left to right, so fields are added in the listed order.
#define D2_FIELD(Member) B.template Field<&ThisStruct::Member>(#Member)

// The lambda runs once, on the first StaticStruct call, and C++ makes that initialisation
// thread-safe. ThisStruct gives D2_FIELD a fixed name for the type.
#define D2_DEFINE_STRUCT(Type, ...)                         \
  const FStructInfo& Type::StaticStruct() {                 \
    static const FStructInfo Info = [] {                    \
      using ThisStruct = Type;                              \
      ::D2Reflection::TStructBuilder<Type> B(#Type);        \
      __VA_ARGS__;                                          \
      return B.Build();                                     \
    }();                                                    \
    return Info;                                            \
  }

// Describes a structure that cannot carry D2_STRUCT itself (declare in a header).
#define D2_DECLARE_EXTERNAL_STRUCT(Type) const FStructInfo& D2DescribeStruct(Type*);
#define D2_DEFINE_EXTERNAL_STRUCT(Type, ...)                \
  const FStructInfo& D2DescribeStruct(Type*) {              \
    static const FStructInfo Info = [] {                    \
      using ThisStruct = Type;                              \
      ::D2Reflection::TStructBuilder<Type> B(#Type);        \
      __VA_ARGS__;                                          \
      return B.Build();                                     \
    }();                                                    \
    return Info;                                            \
  }

// Unlike the structure macros, this one also registers at startup: initialising the registrar
// builds the description and hands it to the class. The trailing semicolon is left to the user of
// the macro.
#define D2_DEFINE_CLASS_PROPERTIES(Class, ...)                                              \
  static const FStructInfo& D2ClassProperties_##Class() {                                   \
    static const FStructInfo Info = [] {                                                    \
      using ThisStruct = Class;                                                             \
      ::D2Reflection::TStructBuilder<Class> B(#Class);                                      \
      __VA_ARGS__;                                                                          \
      return B.Build();                                                                     \
    }();                                                                                    \
    return Info;                                                                            \
  }                                                                                         \
  static const ::D2Reflection::FClassPropertiesRegistrar D2ClassPropertiesRegistrar_##Class{ \
      Class::StaticClass(), &D2ClassProperties_##Class()}

// Declares the names of an enumeration's entries (after the enum, same namespace):
//   enum class EMode : uint8 { View, Design };  D2_ENUM(EMode, View, Design)
const FEnumInfo& D2MakeEnumInfo(const char* EnumName, const char* EntryList, std::initializer_list<int64> Values);
// The entry list is used twice, as one string for the names and as values for the numbers, so both
// sides keep the same order. The using enum line lets the bare entry names compile.
#define D2_ENUM(Type, ...)                                                                         \
  inline const FEnumInfo& D2DescribeEnum(Type*) {                                                 \
    using enum Type;                                                                              \
    static const FEnumInfo& Info = D2MakeEnumInfo(#Type, #__VA_ARGS__, {D2_ENUM_VALUES(__VA_ARGS__)}); \
    return Info;                                                                                  \
  }                                                                                               \
  inline std::string LexToString(Type V) { return D2DescribeEnum(static_cast<Type*>(nullptr)).NameOf(static_cast<int64>(V)); }

#define D2_ENUM_V1(a) static_cast<int64>(a)
#define D2_ENUM_VALUES(...) D2_ENUM_EXPAND(D2_ENUM_MAP(D2_ENUM_V1, __VA_ARGS__))
#define D2_ENUM_EXPAND(x) x
// Up to 16 entries.
#define D2_ENUM_MAP(m, ...) D2_ENUM_PICK(__VA_ARGS__, D2_EM16, D2_EM15, D2_EM14, D2_EM13, D2_EM12, D2_EM11, D2_EM10, D2_EM9, D2_EM8, D2_EM7, D2_EM6, D2_EM5, D2_EM4, D2_EM3, D2_EM2, D2_EM1)(m, __VA_ARGS__)
// The entries push the D2_EM names to the right, so the seventeenth argument names the macro for
// their count. With View and Design, slots 3 to 16 take D2_EM16 to D2_EM3, and N becomes D2_EM2.
#define D2_ENUM_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, N, ...) N
// Ends the chain. D2_EM2(m, View, Design) gives m(View), D2_EM1(m, Design), and so m(View),
// m(Design). Supporting more entries needs another D2_EM step, another slot in D2_ENUM_PICK and
// another name in D2_ENUM_MAP.
#define D2_EM1(m, a) m(a)
#define D2_EM2(m, a, ...) m(a), D2_EM1(m, __VA_ARGS__)
#define D2_EM3(m, a, ...) m(a), D2_EM2(m, __VA_ARGS__)
#define D2_EM4(m, a, ...) m(a), D2_EM3(m, __VA_ARGS__)
#define D2_EM5(m, a, ...) m(a), D2_EM4(m, __VA_ARGS__)
#define D2_EM6(m, a, ...) m(a), D2_EM5(m, __VA_ARGS__)
#define D2_EM7(m, a, ...) m(a), D2_EM6(m, __VA_ARGS__)
#define D2_EM8(m, a, ...) m(a), D2_EM7(m, __VA_ARGS__)
#define D2_EM9(m, a, ...) m(a), D2_EM8(m, __VA_ARGS__)
#define D2_EM10(m, a, ...) m(a), D2_EM9(m, __VA_ARGS__)
#define D2_EM11(m, a, ...) m(a), D2_EM10(m, __VA_ARGS__)
#define D2_EM12(m, a, ...) m(a), D2_EM11(m, __VA_ARGS__)
#define D2_EM13(m, a, ...) m(a), D2_EM12(m, __VA_ARGS__)
#define D2_EM14(m, a, ...) m(a), D2_EM13(m, __VA_ARGS__)
#define D2_EM15(m, a, ...) m(a), D2_EM14(m, __VA_ARGS__)
#define D2_EM16(m, a, ...) m(a), D2_EM15(m, __VA_ARGS__)
