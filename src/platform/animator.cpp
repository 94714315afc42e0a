/*
 * Plays keyframed clips on object hierarchies and runs the state machines that choose them. A
 * controller holds the shared parameters, states and transitions, while an Animator keeps its own
 * values, current state and time. AnimationSystem steps the active Animators: a step advances
 * time, fires at most one transition and poses the object through applyClip. A controller has to
 * be complete before an Animator takes it, because resetParams copies the parameters and
 * conditions then address them by index. LegacyAnimation plays a single clip without a state
 * machine.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/field.h"
#include "platform/object.h"
#include "platform/transform.h"

namespace ju {

// ------------------------------------------------------------------ clips

Vec3 AnimTrack::sample(float time) const {
    // A track without keys yields zero, which on a scale track means a scale of zero.
    if (keys.empty()) return Vec3{0.0f};
    // Times outside the keys hold the end values. These two returns also guarantee that the search
    // below finds neither the first key nor the end, so both neighbours exist.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key strictly after the time; the one before it starts the segment.
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Vec3Key& k) { return t < k.time; });
    const Vec3Key& b = *after;
    const Vec3Key& a = *(after - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    // With keys of value 0 at 0 s and 10 at 2 s, time 0.5 gives 0 + 10 * (0.5 / 2) = 2.5.
    return a.value + (b.value - a.value) * ((time - a.time) / span);
}

AnimTrack& AnimClip::track(std::string path, AnimProperty property, std::vector<Vec3Key> keys) {
    // sample needs the keys in time order. The stable sort keeps keys of equal time in the order
    // given, so two inner keys at 1.0 s make a jump: the curve runs towards the first and
    // continues from the second.
    std::stable_sort(keys.begin(), keys.end(), [](const Vec3Key& a, const Vec3Key& b) { return a.time < b.time; });
    tracks.push_back(AnimTrack{std::move(path), property, std::move(keys)});
    return tracks.back();
}

// ------------------------------------------------------------ controller

namespace {
const char* kindName(AnimParamKind kind) {
    switch (kind) {
        case AnimParamKind::Bool: return "bool";
        case AnimParamKind::Int: return "int";
        case AnimParamKind::Float: return "float";
        case AnimParamKind::Trigger: return "trigger";
    }
    return "?";
}
}  // namespace

AnimTransition& AnimTransition::whenBool(std::string param, bool value) {
    conditions.push_back(
        AnimCondition{std::move(param), AnimParamKind::Bool, AnimCompare::Equals, value ? 1.0f : 0.0f});
    // Resolving while the controller is built binds the name to an index, so no names are searched
    // when conditions are tested.
    owner->resolve(conditions.back());
    return *this;
}

AnimTransition& AnimTransition::whenInt(std::string param, AnimCompare compare, int32_t value) {
    conditions.push_back(AnimCondition{std::move(param), AnimParamKind::Int, compare, static_cast<float>(value)});
    // The exact integer is kept beside the float: 16777217 would become 16777216 in the float
    // threshold.
    conditions.back().intThreshold = value;
    owner->resolve(conditions.back());
    return *this;
}

AnimTransition& AnimTransition::whenFloat(std::string param, AnimCompare compare, float value) {
    conditions.push_back(AnimCondition{std::move(param), AnimParamKind::Float, compare, value});
    owner->resolve(conditions.back());
    return *this;
}

AnimTransition& AnimTransition::whenTrigger(std::string param) {
    conditions.push_back(AnimCondition{std::move(param), AnimParamKind::Trigger, AnimCompare::Equals, 1.0f});
    owner->resolve(conditions.back());
    return *this;
}

AnimTransition& AnimTransition::afterExitTime(float normalizedTime) {
    // The time is in clip lengths and is not wrapped for loops: 1.0 is the end of the first pass,
    // 1.5 the middle of the second. A negative value means there is no exit time to wait for.
    exitTime = normalizedTime;
    return *this;
}

// Returns the index of the parameter, new or existing. Declaring it again with the same kind
// replaces the default, so a transition may name a parameter before addBool gives it its real
// default. With a different kind, the first declaration stands and a problem is recorded.
int AnimatorController::declare(std::string name, AnimParamKind kind, float defaultValue) {
    const int existing = findParam(name);
    if (existing >= 0) {
        AnimParamDecl& d = m_params[static_cast<size_t>(existing)];
        if (d.kind != kind)
            m_problems.push_back("animation parameter \"" + name + "\" declared as " + kindName(d.kind) +
                                 " and again as " + kindName(kind));
        else
            d.defaultValue = defaultValue;
        return existing;
    }
    m_params.push_back(AnimParamDecl{std::move(name), kind, defaultValue});
    return static_cast<int>(m_params.size()) - 1;
}

int AnimatorController::addBool(std::string name, bool defaultValue) {
    return declare(std::move(name), AnimParamKind::Bool, defaultValue ? 1.0f : 0.0f);
}
int AnimatorController::addInteger(std::string name, int32_t defaultValue) {
    const int index = declare(std::move(name), AnimParamKind::Int, static_cast<float>(defaultValue));
    AnimParamDecl& d = m_params[static_cast<size_t>(index)];
    // After a clash of kinds the index belongs to a parameter of another kind, whose integer
    // default must stay untouched.
    if (d.kind == AnimParamKind::Int) d.intDefault = defaultValue;
    return index;
}
int AnimatorController::addFloat(std::string name, float defaultValue) {
    return declare(std::move(name), AnimParamKind::Float, defaultValue);
}
int AnimatorController::addTrigger(std::string name) { return declare(std::move(name), AnimParamKind::Trigger, 0.0f); }

void AnimatorController::resolve(AnimCondition& condition) {
    const int i = findParam(condition.param);
    if (i < 0) {
        // An unknown name becomes a new parameter with default 0 rather than a problem, so a
        // misspelt condition shows up only as a parameter nobody sets.
        condition.paramIndex = declare(condition.param, condition.kind, 0.0f);
        return;
    }
    const AnimParamKind declared = m_params[static_cast<size_t>(i)].kind;
    // A trigger read as a bool is fine (it is one); every other mix is a content mistake.
    const bool fits =
        declared == condition.kind || (declared == AnimParamKind::Trigger && condition.kind == AnimParamKind::Bool);
    if (fits) {
        condition.paramIndex = i;
        return;
    }
    // With index -1 conditionHolds returns false, and since all conditions must hold, the whole
    // transition is blocked.
    condition.paramIndex = -1;
    m_problems.push_back("transition condition reads animation parameter \"" + condition.param + "\" as " +
                         kindName(condition.kind) + " but it is a " + kindName(declared) +
                         "; the condition never holds");
}

// The returned index is the state's position and is what addTransition and setSpeedParameter
// expect. The clip may be null; such a state has length 0 and leaves the pose alone.
int AnimatorController::addState(std::string name, std::shared_ptr<const AnimClip> clip, float speed) {
    AnimState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.speed = speed;
    m_states.push_back(std::move(s));
    return static_cast<int>(m_states.size()) - 1;
}

void AnimatorController::setSpeedParameter(int state, std::string param) {
    AnimState& s = m_states[static_cast<size_t>(state)];
    s.speedParamIndex = -1;
    const int existing = findParam(param);
    if (existing >= 0 && m_params[static_cast<size_t>(existing)].kind != AnimParamKind::Float) {
        m_problems.push_back("state \"" + s.name + "\" takes its speed from \"" + param + "\", which is a " +
                             kindName(m_params[static_cast<size_t>(existing)].kind) + ", not a float");
        return;
    }
    // A parameter declared here defaults to 1, so playback keeps its normal rate until somebody
    // sets it. After a clash of kinds the index stays -1 and step uses the plain speeds.
    s.speedParamIndex = existing >= 0 ? existing : declare(param, AnimParamKind::Float, 1.0f);
}

AnimTransition& AnimatorController::addTransition(int from, int to) {
    AnimTransition t;
    t.from = from;
    t.to = to;
    // The condition builders reach the controller through this pointer, so the controller must
    // stay at the same address while conditions are added.
    t.owner = this;
    // The order of adding is the priority: step fires the first ready transition it meets.
    m_transitions.push_back(std::move(t));
    return m_transitions.back();
}

int AnimatorController::findState(std::string_view name) const {
    for (size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::findParam(std::string_view name) const {
    for (size_t i = 0; i < m_params.size(); ++i)
        if (m_params[i].name == name) return static_cast<int>(i);
    return -1;
}

// --------------------------------------------------------------- animator

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { setController(std::move(controller)); }

// A copy (a template instance) plays the same controller with the same parameter values, and
// starts its own state machine from the entry state.
Animator::Animator(const Animator& other)
    : ComponentOf<Animator>(other), speed(other.speed), m_controller(other.m_controller), m_params(other.m_params) {}

Animator::~Animator() {
    // onDestroy clears m_system after removing, so this acts only for an Animator that was
    // registered and never got that call.
    if (m_system) m_system->remove(*this);
}

void Animator::visitFields(FieldVisitor& v) {
    JU_FIELD(v, speed);
    for (Param& p : m_params) {
        switch (p.kind) {
            case AnimParamKind::Bool:
            case AnimParamKind::Trigger: v.field(p.name, p.b); break;
            case AnimParamKind::Int: v.field(p.name, p.i); break;
            case AnimParamKind::Float: v.field(p.name, p.f); break;
        }
    }
}

// Old parameter values are dropped, including undeclared ones. The old state's exit callbacks do
// not run, and the new entry state is entered by the next step, not here.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    resetParams();
    m_state = -1;
    m_needsEntry = true;
    m_stateTime = 0.0;
}

void Animator::resetParams() {
    m_params.clear();
    if (!m_controller) return;
    // Declared parameters come first, at the controller's indices, so conditions index them.
    for (const AnimParamDecl& d : m_controller->params()) {
        Param p;
        p.name = d.name;
        p.kind = d.kind;
        p.b = d.defaultValue != 0.0f;
        p.i = d.kind == AnimParamKind::Int ? d.intDefault : 0;
        p.f = d.defaultValue;
        m_params.push_back(std::move(p));
    }
}

int Animator::findParam(std::string_view name) const {
    for (size_t i = 0; i < m_params.size(); ++i)
        if (m_params[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::isDeclared(std::string_view name) const { return m_controller && m_controller->findParam(name) >= 0; }

// Finds the parameter to write, or null when its kind differs. An undeclared name is added behind
// the declared ones, so the indices held by conditions stay right; the getters can read it back,
// but no condition refers to it.
Animator::Param* Animator::paramForSet(std::string_view name, AnimParamKind kind) {
    const int i = findParam(name);
    if (i < 0) {
        Param p;
        p.name = std::string(name);
        p.kind = kind;
        m_params.push_back(std::move(p));
        return &m_params.back();
    }
    Param& p = m_params[static_cast<size_t>(i)];
    if (p.kind != kind) {
        engine().log().warning("animation parameter \"" + std::string(name) + "\" is a " + kindName(p.kind) +
                                   ", not a " + kindName(kind) + "; the set is ignored",
                               &object());
        return nullptr;
    }
    return &p;
}

void Animator::setBool(std::string_view name, bool value) {
    if (Param* p = paramForSet(name, AnimParamKind::Bool)) p->b = value;
    // The observer hears of the call even when a clash of kinds made the set ignored.
    engine().observer().onAnimParam(object(), name, AnimValue{value});
}

void Animator::setInteger(std::string_view name, int32_t value) {
    if (Param* p = paramForSet(name, AnimParamKind::Int)) p->i = value;
    engine().observer().onAnimParam(object(), name, AnimValue{value});
}

void Animator::setFloat(std::string_view name, float value) {
    if (Param* p = paramForSet(name, AnimParamKind::Float)) p->f = value;
    engine().observer().onAnimParam(object(), name, AnimValue{value});
}

void Animator::setTrigger(std::string_view name) {
    if (Param* p = paramForSet(name, AnimParamKind::Trigger)) p->b = true;
    engine().observer().onAnimParam(object(), name, AnimValue{std::monostate{}});
}

// Unlike the setters, this neither reports to the observer nor warns; an unknown name or another
// kind is simply left alone.
void Animator::resetTrigger(std::string_view name) {
    const int i = findParam(name);
    if (i >= 0 && m_params[static_cast<size_t>(i)].kind == AnimParamKind::Trigger)
        m_params[static_cast<size_t>(i)].b = false;
}

bool Animator::getBool(std::string_view name) const {
    const int i = findParam(name);
    if (i < 0) return false;
    const Param& p = m_params[static_cast<size_t>(i)];
    // A trigger reads as true from the time it is set until a transition uses it up or it is
    // reset.
    return (p.kind == AnimParamKind::Bool || p.kind == AnimParamKind::Trigger) && p.b;
}

int32_t Animator::getInteger(std::string_view name) const {
    const int i = findParam(name);
    if (i < 0) return 0;
    const Param& p = m_params[static_cast<size_t>(i)];
    return p.kind == AnimParamKind::Int ? p.i : 0;
}

float Animator::getFloat(std::string_view name) const {
    const int i = findParam(name);
    if (i < 0) return 0.0f;
    const Param& p = m_params[static_cast<size_t>(i)];
    return p.kind == AnimParamKind::Float ? p.f : 0.0f;
}

std::string_view Animator::currentStateName() const {
    if (!m_controller || m_state < 0) return {};
    return m_controller->states()[static_cast<size_t>(m_state)].name;
}

// Returns 0 for no state or no clip, which callers take to mean that there is no duration to
// divide by or wait for.
double Animator::lengthOf(int state) const {
    if (!m_controller || state < 0) return 0.0;
    const AnimState& s = m_controller->states()[static_cast<size_t>(state)];
    return s.clip ? static_cast<double>(s.clip->length) : 0.0;
}

float Animator::currentClipLength() const { return static_cast<float>(lengthOf(m_state)); }

float Animator::normalizedTime() const {
    const double length = lengthOf(m_state);
    // Not wrapped for looping clips: 3 s into a 2 s clip gives 1.5.
    return length > 0.0 ? static_cast<float>(m_stateTime / length) : 0.0f;
}

// Jumps straight to a state, bypassing transitions; naming the current state restarts it. An
// unknown name is logged and leaves everything as it was.
void Animator::play(std::string_view stateName) {
    const int index = m_controller ? m_controller->findState(stateName) : -1;
    if (index < 0) {
        engine().log().error("animator has no state named \"" + std::string(stateName) + "\"", &object());
        return;
    }
    // Without this the next step would enter the entry state over the one chosen here. It is
    // cleared before the callbacks run, so a reactivation inside one can still ask for a new
    // entry.
    m_needsEntry = false;
    leaveState();
    enterState(index);
    applyPose();
}

void Animator::onCreate() {
    m_system = &engine().service<AnimationSystem>();
    m_system->add(*this);
    // Problems are logged for the controller present at creation; setController does not log those
    // of a later one.
    if (m_controller)
        for (const std::string& problem : m_controller->problems()) engine().log().error(problem, &object());
}

void Animator::onActivate() {
    // The state machine starts over; the parameters stay as they are.
    m_state = -1;
    // Entry waits for the next step, and the state that was playing gets no exit callbacks.
    m_needsEntry = true;
    m_stateTime = 0.0;
}

void Animator::onDestroy() {
    if (m_system) m_system->remove(*this);
    m_system = nullptr;
}

bool Animator::conditionHolds(const AnimCondition& c) const {
    if (c.paramIndex < 0) return false;
    // This index works because resetParams lays out the values in the controller's own order.
    const Param& p = m_params[static_cast<size_t>(c.paramIndex)];
    float value = 0.0f;
    switch (p.kind) {
        case AnimParamKind::Bool:
        case AnimParamKind::Trigger: value = p.b ? 1.0f : 0.0f; break;
        case AnimParamKind::Int: value = static_cast<float>(p.i); break;
        case AnimParamKind::Float: value = p.f; break;
    }
    if (c.kind == AnimParamKind::Int) {
        // Compare integers as integers: a float threshold would round large values.
        const int32_t threshold = c.intThreshold;
        switch (c.compare) {
            case AnimCompare::Equals: return p.i == threshold;
            case AnimCompare::NotEqual: return p.i != threshold;
            case AnimCompare::Greater: return p.i > threshold;
            case AnimCompare::Less: return p.i < threshold;
        }
    }
    // Bools and triggers arrive here as 1 or 0 and meet a threshold of 1 or 0; floats are compared
    // exactly, without tolerance.
    switch (c.compare) {
        case AnimCompare::Equals: return value == c.threshold;
        case AnimCompare::NotEqual: return value != c.threshold;
        case AnimCompare::Greater: return value > c.threshold;
        case AnimCompare::Less: return value < c.threshold;
    }
    return false;
}

// The exit time and all conditions must be met together. A transition with neither is ready at
// once and fires in the first step that reaches it.
bool Animator::transitionReady(const AnimTransition& t, double normalizedNow) const {
    // A state without a clip length has no time to wait out.
    if (t.exitTime >= 0.0f && lengthOf(m_state) > 0.0 && normalizedNow < static_cast<double>(t.exitTime)) return false;
    for (const AnimCondition& c : t.conditions)
        if (!conditionHolds(c)) return false;
    return true;
}

void Animator::enterState(int index) {
    // State and time are set before the callbacks, so a callback sees the new state and may call
    // play to move on.
    m_state = index;
    m_stateTime = 0.0;
    const AnimState& s = m_controller->states()[static_cast<size_t>(index)];
    for (const StateCallback& cb : s.onEnter)
        if (cb) cb(*this);
    for (const auto& behaviour : s.behaviours)
        if (behaviour) behaviour->OnStateEnter(*this);
}

void Animator::leaveState() {
    if (m_state < 0) return;
    const AnimState& s = m_controller->states()[static_cast<size_t>(m_state)];
    // Cleared before the callbacks, so a play call made inside one does not run these exit
    // callbacks again.
    m_state = -1;
    for (const StateCallback& cb : s.onExit)
        if (cb) cb(*this);
    for (const auto& behaviour : s.behaviours)
        if (behaviour) behaviour->OnStateExit(*this);
}

void Animator::step(float dt) {
    if (!m_controller || m_controller->states().empty()) return;
    double advance = 0.0;
    if (m_needsEntry) {
        // The entry state begins in this step, at its start; its transitions are already live.
        m_needsEntry = false;
        const int entry = m_controller->entry();
        // An entry index outside the list falls back to the first state, which exists because an
        // empty list returned above.
        enterState(entry >= 0 && static_cast<size_t>(entry) < m_controller->states().size() ? entry : 0);
        if (m_state < 0) return;  // a behaviour jumped away or left the state machine
    } else {
        if (m_state < 0) return;
        const AnimState& s = m_controller->states()[static_cast<size_t>(m_state)];
        // The speeds multiply: state speed 2, animator speed 0.5 and a speed parameter of 1.5 give
        // a rate of 1.5, so a step of 0.02 s advances the clip by 0.03 s.
        double rate = static_cast<double>(s.speed) * static_cast<double>(speed);
        if (s.speedParamIndex >= 0) rate *= static_cast<double>(m_params[static_cast<size_t>(s.speedParamIndex)].f);
        advance = static_cast<double>(dt) * rate;
    }
    m_stateTime += advance;
    const double length = lengthOf(m_state);
    const double now = length > 0.0 ? m_stateTime / length : 0.0;

    // Any-state transitions first, then the state's own; the first that is ready fires.
    const AnimTransition* fire = nullptr;
    // Skipping the current state as a target keeps an any-state transition with a bool that stays
    // true from re-entering its own state at each step.
    for (const AnimTransition& t : m_controller->transitions())
        if (t.from == AnimatorController::k_anyState && t.to != m_state && transitionReady(t, now)) {
            fire = &t;
            break;
        }
    // A state's own transition may lead back to itself, which restarts it.
    if (!fire)
        for (const AnimTransition& t : m_controller->transitions())
            if (t.from == m_state && transitionReady(t, now)) {
                fire = &t;
                break;
            }
    if (fire) {
        // The leaving state poses its own last moment first, so a clip played to its exit time
        // always lands on its final keys, even when the next state has no clip of its own.
        applyPose();
        // The triggers the transition read are used up, so one set fires one transition.
        for (const AnimCondition& c : fire->conditions)
            if (c.paramIndex >= 0 && m_params[static_cast<size_t>(c.paramIndex)].kind == AnimParamKind::Trigger)
                m_params[static_cast<size_t>(c.paramIndex)].b = false;
        // The triggers were cleared before these callbacks run, so a trigger set inside one
        // survives for the next step.
        leaveState();
        // The new state starts at time 0 and its transitions wait for the next step, so passing
        // from A through B to C takes at least two steps.
        enterState(fire->to);
    }
    applyPose();
}

namespace {
Transform* findPath(Object& root, std::string_view path) {
    Object* o = root.findPath(path);
    return o ? &o->transform() : nullptr;
}
}  // namespace

// Poses the hierarchy at the given time. For a clip of 2 s, time 5 becomes 1 when looping and 2
// otherwise; a looping clip at exactly 2 s is back at its first keys.
void applyClip(Object& root, const AnimClip& clip, double time) {
    double t = time;
    const double length = static_cast<double>(clip.length);
    if (length <= 0.0)
        t = 0.0;
    else if (clip.loop)
        t = std::fmod(t, length);
    else if (t > length)
        t = length;
    const float ft = static_cast<float>(t);
    for (const AnimTrack& track : clip.tracks) {
        // Looked up every step: a destroyed or moved child never leaves a stale pointer here.
        Transform* target = findPath(root, track.path);
        // A missing child skips only its own track; the rest of the clip still plays.
        if (!target) continue;
        const Vec3 v = track.sample(ft);
        switch (track.property) {
            case AnimProperty::LocalPosition: target->setLocalPosition(v); break;
            case AnimProperty::LocalRotation: target->setLocalEulerAngles(v); break;
            case AnimProperty::LocalScale: target->setLocalScale(v); break;
        }
    }
}

Transform* Animator::resolvePath(std::string_view path) const { return findPath(object(), path); }

void Animator::applyPose() {
    if (m_state < 0) return;
    const AnimState& s = m_controller->states()[static_cast<size_t>(m_state)];
    // A state without a clip leaves the object in the pose it already has.
    if (!s.clip) return;
    applyClip(object(), *s.clip, m_stateTime);
}

// Restarts from the beginning even in mid-play, and poses the first moment at once instead of
// waiting for the next frame.
void LegacyAnimation::play() {
    if (!clip) return;
    m_playing = true;
    m_time = 0.0;
    applyClip(object(), *clip, 0.0);
}

void LegacyAnimation::onFrame() {
    if (!m_playing || !clip) return;
    m_time += static_cast<double>(engine().time().deltaTime());
    applyClip(object(), *clip, m_time);
    // The stop comes after the pose, so a frame that overshoots the end still lands on the final
    // keys, because applyClip clamps the time.
    if (!clip->loop && m_time >= static_cast<double>(clip->length)) m_playing = false;
}

// ------------------------------------------------------- animation system

AnimationSystem::AnimationSystem(Engine& engine) : m_engine(engine) {
    m_animators.reserve(64);
    m_engine.addSubsystem(this);
}

AnimationSystem::~AnimationSystem() { m_engine.removeSubsystem(this); }

void AnimationSystem::add(Animator& animator) { m_animators.push_back(&animator); }

void AnimationSystem::remove(Animator& animator) {
    if (m_stepping) {
        // Erasing during the loop in onAnimate would shift later entries, skipping one and running
        // past the end. The slot is emptied instead, and the loop passes over null.
        std::replace(m_animators.begin(), m_animators.end(), &animator, static_cast<Animator*>(nullptr));
        m_holes = true;
    } else {
        std::erase(m_animators, &animator);
    }
}

void AnimationSystem::onAnimate(float dt) {
    m_stepping = true;
    // Animators made during this slot (a behaviour activating an object) step from the next frame.
    const size_t n = m_animators.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = m_animators[i];
        // Inactive animators stay registered but stand still, so their state time does not
        // advance.
        if (a && a->isActive()) a->step(dt);
    }
    m_stepping = false;
    // The emptied slots can be erased now that no index into the list is in use.
    if (m_holes) {
        std::erase(m_animators, static_cast<Animator*>(nullptr));
        m_holes = false;
    }
}

}  // namespace ju
