#pragma once
// A pool of copies of one template (the run's coins): freed copies are deactivated and reused
// instead of destroyed. The pool knows every copy it made, so a copy is never freed twice and
// the pool's owner can take every copy back (FreeAll) or get rid of them (DestroyAll).

#include <unordered_map>
#include <vector>

#include "platform/math.h"

namespace ju {
class Object;
}

namespace ju::runner {

class Pooler {
public:
    /// makes `initialSize` inactive copies of the template
    Pooler(Object& original, int initialSize);
    /// forgets the copies without touching them (their scene may already be gone): DestroyAll first
    ~Pooler() = default;
    Pooler(const Pooler&) = delete;
    Pooler& operator=(const Pooler&) = delete;

    /// a free copy (or a new one when none is free), placed (world units) and activated
    Object& Get(const Vec3& position = Vec3(0.0f), const Quat& rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f));
    /// Detaches the copy from its parent, deactivates it and keeps it for reuse. A copy already
    /// free, or an object the pool did not make, is left alone (false).
    bool Free(Object& object);
    /// frees every copy in use
    void FreeAll();
    /// destroys every copy (at the end of the frame) and forgets them
    void DestroyAll();

    const Object* original() const { return m_Original; }
    bool owns(const Object& object) const { return m_Index.count(&object) != 0; }
    size_t freeCount() const { return m_FreeInstances.size(); }
    /// every copy made so far
    size_t size() const { return m_All.size(); }

private:
    Object& makeCopy();

    Object* m_Original;
    std::vector<Object*> m_FreeInstances;  ///< a stack: the last freed is the next taken
    std::vector<Object*> m_All;
    std::vector<bool> m_IsFree;  ///< by index in m_All
    std::unordered_map<const Object*, size_t> m_Index;
};

}  // namespace ju::runner
