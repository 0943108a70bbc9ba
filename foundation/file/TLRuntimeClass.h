#pragma once
// Run-time class records and the process-wide registry of creatable classes.
//
// One static record per class that declares run-time information. Records of creatable classes
// are pushed onto one chain (g_RuntimeHead) by static initialisers of each deliverable, before
// any second thread exists; lookups and type tests read the chain without a lock afterwards.
// The chain is never emptied. Records are static data: nobody owns or frees them.

namespace pendrel {

class CTLObject;
class CTLArchive;

#pragma pack(push, 4)
struct TLRuntimeClass {
  const char* m_lpszClassName;  // without namespace
  int m_nObjectSize;
  CTLObject* (*m_pfnCreateObject)();             // null when not creatable
  void (*m_pfnSerialize)(void*, CTLArchive&);    // Serialize_Object, or null
  const TLRuntimeClass* (*m_pfnGetBaseClass)();  // null for the root
  TLRuntimeClass* m_pNextClass;                  // registered before this one

  // The most recently registered record with exactly this name (case counts), or null.
  static const TLRuntimeClass* FromName(const char* name);
  // A new object of the named class; null when unknown or not creatable.
  static CTLObject* CreateObject(const char* name);

  CTLObject* CreateObject() const;
  void Serialize(void* object, CTLArchive& archive) const;
  // True when base is this record or is reached through the base functions.
  bool IsDerivedFrom(const TLRuntimeClass* base) const;
};
#pragma pack(pop)

// The most recently registered record; null while the registry is empty.
extern TLRuntimeClass* g_RuntimeHead;

// Pushes record onto the registry. A record already in the chain is left where it is.
void PendrelClassInit(TLRuntimeClass* record);

// Calls the object's virtual Serialize(archive).
void Serialize_Object(void* object, CTLArchive& archive);

}  // namespace pendrel

// The declare/implement pattern. In the class body (public section follows):
//   TL_DECLARE_DYNAMIC(X)    record, GetThisClass, _GetBaseClass, GetRuntimeClass
//   TL_DECLARE_DYNCREATE(X)  the same plus CreateObject
// In one source file of the class's namespace:
//   TL_IMPLEMENT_DYNAMIC(X, Base)    not creatable, not registered
//   TL_IMPLEMENT_DYNCREATE(X, Base)  creatable by name, registered
//   TL_IMPLEMENT_SERIAL(X, Base)     creatable by name, serialisable by the archive, registered
#define TL_DECLARE_DYNAMIC(class_name)                                     \
 public:                                                                   \
  static ::pendrel::TLRuntimeClass class##class_name;                      \
  static const ::pendrel::TLRuntimeClass* GetThisClass();                  \
  static const ::pendrel::TLRuntimeClass* _GetBaseClass();                 \
  const ::pendrel::TLRuntimeClass* GetRuntimeClass() const override;

#define TL_DECLARE_DYNCREATE(class_name) \
  TL_DECLARE_DYNAMIC(class_name)         \
  static ::pendrel::CTLObject* CreateObject();

#define TL_RUNTIME_RECORD(class_name, base_name, create, serialize)                        \
  ::pendrel::TLRuntimeClass class_name::class##class_name = {                              \
      #class_name, static_cast<int>(sizeof(class_name)), create, serialize,                \
      &class_name::_GetBaseClass, nullptr};                                                \
  const ::pendrel::TLRuntimeClass* class_name::GetThisClass() { return &class##class_name; } \
  const ::pendrel::TLRuntimeClass* class_name::_GetBaseClass() {                           \
    return base_name::GetThisClass();                                                      \
  }                                                                                        \
  const ::pendrel::TLRuntimeClass* class_name::GetRuntimeClass() const {                   \
    return &class##class_name;                                                             \
  }

#define TL_REGISTER_RUNTIME_CLASS(class_name)                  \
  [[maybe_unused]] static const bool g_##class_name##Registered = \
      (::pendrel::PendrelClassInit(&class_name::class##class_name), true);

#define TL_IMPLEMENT_DYNAMIC(class_name, base_name) \
  TL_RUNTIME_RECORD(class_name, base_name, nullptr, nullptr)

#define TL_IMPLEMENT_DYNCREATE(class_name, base_name)                                 \
  TL_RUNTIME_RECORD(class_name, base_name, &class_name::CreateObject, nullptr)        \
  ::pendrel::CTLObject* class_name::CreateObject() { return new class_name; }         \
  TL_REGISTER_RUNTIME_CLASS(class_name)

#define TL_IMPLEMENT_SERIAL(class_name, base_name)                                      \
  TL_RUNTIME_RECORD(class_name, base_name, &class_name::CreateObject,                   \
                    &::pendrel::Serialize_Object)                                       \
  ::pendrel::CTLObject* class_name::CreateObject() { return new class_name; }           \
  TL_REGISTER_RUNTIME_CLASS(class_name)
