// The object pool's operations as calls on the template or the copy itself.
#pragma once

#include "core/pool/ObjectPool.h"

namespace game::ObjectPoolExtensions {

// Lets callers write the pool's operations as free functions on a template or a copy. Each
// function hands its arguments on unchanged to the ObjectPool member of the same name and returns
// what that gives, so all state stays in the pool. The one difference is CreatePool, which here
// may be called without a size and then passes 0.
inline void CreatePool(const ObjectTemplate& prefab, int initialPoolSize = 0) {
    ObjectPool::CreatePool(prefab, initialPoolSize);
}
inline engine::GameObject* Spawn(const ObjectTemplate& prefab, engine::GameObject* parent = nullptr,
                                 engine::Vector3 position = {}, float rotationZ = 0) {
    return ObjectPool::Spawn(prefab, parent, position, rotationZ);
}
// A null result can also mean that the copy has no T. That copy is still spawned, and the caller
// then has no pointer here to recycle it with.
template <class T>
T* Spawn(const ObjectTemplate& prefab, engine::GameObject* parent = nullptr, engine::Vector3 position = {},
         float rotationZ = 0) {
    return ObjectPool::Spawn<T>(prefab, parent, position, rotationZ);
}
inline void Recycle(engine::GameObject* copy) {
    ObjectPool::Recycle(copy);
}
// A GameObject pointer picks the plain overload above, since a non-template wins an equal match.
// Other pointer types come here, where the pool turns the component into its object and ignores
// null.
template <class T> void Recycle(T* component) {
    ObjectPool::Recycle(component);
}
inline void RecycleAll(const ObjectTemplate& prefab) {
    ObjectPool::RecycleAll(prefab);
}
inline int CountPooled(const ObjectTemplate& prefab) {
    return ObjectPool::CountPooled(prefab);
}
inline int CountSpawned(const ObjectTemplate& prefab) {
    return ObjectPool::CountSpawned(prefab);
}
inline std::vector<engine::GameObject*> GetSpawned(const ObjectTemplate& prefab,
                                                   std::vector<engine::GameObject*>* list = nullptr,
                                                   bool appendList = false) {
    return ObjectPool::GetSpawned(prefab, list, appendList);
}
inline std::vector<engine::GameObject*> GetPooled(const ObjectTemplate& prefab,
                                                  std::vector<engine::GameObject*>* list = nullptr,
                                                  bool appendList = false) {
    return ObjectPool::GetPooled(prefab, list, appendList);
}

} // namespace game::ObjectPoolExtensions
