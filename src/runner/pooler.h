#pragma once
// A pool of copies of one template (the run's coins): freed copies are deactivated and reused
// instead of destroyed.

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

    /// a free copy (or a new one when none is free), placed (world units) and activated
    Object& Get(const Vec3& position = Vec3(0.0f), const Quat& rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f));
    /// deactivates the object and keeps it for reuse
    void Free(Object& object);

    size_t freeCount() const { return m_FreeInstances.size(); }

private:
    Object& makeCopy();

    Object* m_Original;
    std::vector<Object*> m_FreeInstances;  ///< a stack: the last freed is the next taken
};

}  // namespace ju::runner
