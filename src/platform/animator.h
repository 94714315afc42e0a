#pragma once
// Animation state machines. A scene builder describes a controller (parameters, states that
// play procedural clips, transitions on parameter conditions) and gives it to an Animator on
// a scene object; the game sets the parameters by name and the AnimationSystem steps every
// active animator once per frame, in the animation slot of the loop (engine.h).
//
//   auto c = std::make_shared<AnimatorController>();
//   c->addBool("Pattern1Gate");
//   const int idle = c->addState("Idle", idleClip);
//   const int run = c->addState("Pattern1", pattern1Clip);
//   c->addTransition(idle, run).whenBool("Pattern1Gate", true);
//   object.addComponent<Animator>(c);
//
// Parameters live on the Animator and outlast deactivation; reactivating the object starts
// the state machine over from the entry state with the parameters as they were, which is
// what puts a contestant's lane back at its start when the contest resets a try.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace ju {

class Animator;

// ------------------------------------------------------------------ clips

/// A keyframe of a 3-vector curve: local position (units), Euler angles (degrees) or scale.
struct Vec3Key {
    float time = 0.0f;  ///< seconds from the clip's start
    Vec3 value{0.0f};
};

enum class AnimProperty {
    LocalPosition,  ///< units, in the parent's space
    LocalRotation,  ///< Euler degrees, interpolated per angle (so 0 to 360 is a full turn)
    LocalScale,
};

/// One curve of a clip, driving one property of the animator's object or of an object below it.
struct AnimTrack {
    /// "" for the animator's own object, else child names joined by '/' ("Wrap/Model")
    std::string path;
    AnimProperty property = AnimProperty::LocalPosition;
    /// sorted by time; linear between keys, held flat before the first and after the last
    std::vector<Vec3Key> keys;

    /// the curve's value at a time (s) inside the clip
    Vec3 sample(float time) const;
};

/// A procedural clip: keyframed local transforms, looping or played once.
struct AnimClip {
    std::string name;
    float length = 0.0f;  ///< seconds
    bool loop = false;
    std::vector<AnimTrack> tracks;

    /// adds a track and returns it for its keys
    AnimTrack& track(std::string path, AnimProperty property, std::vector<Vec3Key> keys);
};

// ------------------------------------------------------------ controller

enum class AnimParamKind {
    Bool,
    Int,
    Float,
    Trigger,  ///< a bool that the transition it fires consumes
};

enum class AnimCompare {
    Equals,
    NotEqual,
    Greater,
    Less,
};

/// One condition of a transition; every condition of a transition must hold for it to fire.
struct AnimCondition {
    std::string param;
    AnimParamKind kind = AnimParamKind::Bool;
    AnimCompare compare = AnimCompare::Equals;
    float threshold = 0.0f;    ///< the bool (0 or 1), int or float the parameter is compared with
    int paramIndex = -1;       ///< resolved by the controller when the transition is added
    int32_t intThreshold = 0;  ///< an int condition's value exactly (a float rounds past 2^24)
};

/// From one state (or any state) to another, on conditions and an optional exit time.
struct AnimTransition {
    int from = -1;  ///< state index, or k_anyState
    int to = 0;
    /// normalized time of the source state (1 = the end of its clip's first play) from which the
    /// transition may fire; below 0 means no exit time
    float exitTime = -1.0f;
    std::vector<AnimCondition> conditions;

    // Builders, so a scene reads as its state graph:
    AnimTransition& whenBool(std::string param, bool value);
    AnimTransition& whenInt(std::string param, AnimCompare compare, int32_t value);
    AnimTransition& whenFloat(std::string param, AnimCompare compare, float value);
    AnimTransition& whenTrigger(std::string param);
    /// fire once the source state's clip has played to this normalized time (1 = its end)
    AnimTransition& afterExitTime(float normalizedTime = 1.0f);

    /// the controller that declares the parameters the builders name
    class AnimatorController* owner = nullptr;
};

/// Called when a state is entered or left (the game's state behaviours hang here).
using StateCallback = std::function<void(Animator&)>;

/// Behaviour attached to a state by content: told when its state is entered and left. Shared by
/// every animator that plays the controller, so it keeps settings only, never per-animator state.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    /// the class name content uses for it
    virtual std::string_view className() const = 0;
    /// lists the settings once, as a component does
    virtual void visitFields(FieldVisitor&) {}
    /// called by the animator right after it enters the state
    virtual void OnStateEnter(Animator&) {}
    /// called by the animator right after it leaves the state
    virtual void OnStateExit(Animator&) {}
    /// the parameter this behaviour sets on its animator, if any (content may make a transition
    /// wait for it)
    virtual std::string_view parameterItSets() const { return {}; }
};

struct AnimState {
    std::string name;
    std::shared_ptr<const AnimClip> clip;  ///< nullptr: the state holds the pose it found
    float speed = 1.0f;
    /// float parameter that multiplies the speed (-1 for none; see setSpeedParameter)
    int speedParamIndex = -1;
    std::vector<StateCallback> onEnter;
    std::vector<StateCallback> onExit;
    /// content's behaviours, told after the callbacks, in order
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
};

struct AnimParamDecl {
    std::string name;
    AnimParamKind kind = AnimParamKind::Bool;
    float defaultValue = 0.0f;  ///< bools and triggers: 0 or 1
    int32_t intDefault = 0;     ///< ints: the default exactly (a float rounds past 2^24)
};

/// The description of a state machine; built once by a scene builder and shared by every
/// animator (and every template copy) that plays it. Not changed once an animator uses it.
class AnimatorController {
public:
    static constexpr int k_anyState = -1;

    int addBool(std::string name, bool defaultValue = false);
    int addInteger(std::string name, int32_t defaultValue = 0);
    int addFloat(std::string name, float defaultValue = 0.0f);
    int addTrigger(std::string name);

    /// adds a state; the first one added is the entry state unless setEntry says otherwise
    int addState(std::string name, std::shared_ptr<const AnimClip> clip = nullptr, float speed = 1.0f);
    AnimState& state(int index) { return m_states[static_cast<size_t>(index)]; }
    void setEntry(int state) { m_entry = state; }
    /// the state's speed is multiplied by this float parameter (declared with default 1 if new)
    void setSpeedParameter(int state, std::string param);
    /// Adds a transition; its condition builders declare parameters the controller lacks (with
    /// the kind the condition implies). Checked in the order added, any-state transitions before the current
    /// state's own. An any-state transition never fires into the state already playing.
    AnimTransition& addTransition(int from, int to);

    int entry() const { return m_entry; }
    int findState(std::string_view name) const;
    int findParam(std::string_view name) const;
    const std::deque<AnimState>& states() const { return m_states; }
    const std::vector<AnimParamDecl>& params() const { return m_params; }
    const std::deque<AnimTransition>& transitions() const { return m_transitions; }
    /// content mistakes found while building (a condition on a parameter of another kind);
    /// every animator that plays this controller logs them when it is created
    const std::vector<std::string>& problems() const { return m_problems; }

private:
    friend struct AnimTransition;
    int declare(std::string name, AnimParamKind kind, float defaultValue);
    void resolve(AnimCondition& condition);

    std::vector<AnimParamDecl> m_params;
    // deques: a builder keeps the reference addState/addTransition gave while adding more
    std::deque<AnimState> m_states;
    std::deque<AnimTransition> m_transitions;
    std::vector<std::string> m_problems;
    int m_entry = 0;
};

/// Poses the transforms a clip drives under `root` at a time (s) of the clip (looped or held at
/// its end as the clip says).
void applyClip(Object& root, const AnimClip& clip, double time);

// --------------------------------------------------------------- animator

/// The state machine on a scene object: parameters by name, the playing state and its time.
class Animator : public ComponentOf<Animator> {
public:
    static constexpr const char* k_className = "Animator";

    explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);
    Animator(const Animator& other);
    ~Animator() override;

    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override;

    /// Replaces the controller: parameters are reset to its defaults and the state machine
    /// starts over at the entry state on the next step.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return m_controller.get(); }

    // ---- parameters ----
    // A set reports onAnimParam to the engine observer. A name the controller does not declare
    // is stored all the same (reads return it) and simply matches no transition. A set of a
    // declared name with another kind logs a warning and stores nothing.
    void setBool(std::string_view name, bool value);
    void setInteger(std::string_view name, int32_t value);
    void setFloat(std::string_view name, float value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    /// reads of a name never set and not declared give false, 0 or 0.0; getBool reads triggers too
    bool getBool(std::string_view name) const;
    int32_t getInteger(std::string_view name) const;
    float getFloat(std::string_view name) const;
    bool hasParameter(std::string_view name) const { return findParam(name) >= 0; }
    /// true when the controller declares the name (scene content checks use this)
    bool isDeclared(std::string_view name) const;

    // ---- state ----
    /// name of the playing state; empty before the first step after activation
    std::string_view currentStateName() const;
    bool isInState(std::string_view name) const { return currentStateName() == name; }
    /// length (s) of the playing state's clip; 0 when none
    float currentClipLength() const;
    /// Time in the playing state over its clip's length: 0.5 halfway through the first play,
    /// 1.5 halfway through a looping clip's second play (or a played-once clip held for as long
    /// again). 0 when the clip has no length.
    float normalizedTime() const;
    /// seconds spent in the playing state (scaled by its speed)
    double stateTime() const { return m_stateTime; }
    /// jumps to a state by name at once, from its start (exit and enter callbacks run)
    void play(std::string_view stateName);
    /// multiplies every state's speed (1 normal, 0 frozen)
    float speed = 1.0f;

    /// Called by the AnimationSystem once per frame while the animator is active, with the
    /// frame's game time (s; 0 while paused): enters the entry state after an activation,
    /// advances the state, takes at most one transition and poses the transforms.
    void step(float dt);

    void onCreate() override;
    void onActivate() override;
    void onDestroy() override;

private:
    struct Param {
        std::string name;
        AnimParamKind kind;
        bool b = false;
        int32_t i = 0;
        float f = 0.0f;
    };

    int findParam(std::string_view name) const;
    /// the parameter to write for a set of that kind, made if new; nullptr on a kind mismatch
    Param* paramForSet(std::string_view name, AnimParamKind kind);
    void resetParams();
    bool conditionHolds(const AnimCondition& condition) const;
    bool transitionReady(const AnimTransition& t, double normalizedNow) const;
    void enterState(int index);
    void leaveState();
    void applyPose();
    Transform* resolvePath(std::string_view path) const;
    double lengthOf(int state) const;

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<Param> m_params;
    int m_state = -1;          ///< playing state, -1 until entered
    bool m_needsEntry = true;  ///< set by activation: the next step enters the entry state
    double m_stateTime = 0.0;  ///< seconds in the state, not wrapped
    class AnimationSystem* m_system = nullptr;
};

/// A single clip played on demand, outside any state machine (obstacles knocked over on impact).
/// Played once, from its start, posing its object's tree every frame until the clip's end.
class LegacyAnimation : public ComponentOf<LegacyAnimation> {
public:
    static constexpr const char* k_className = "LegacyAnimation";
    LegacyAnimation() = default;
    explicit LegacyAnimation(std::shared_ptr<const AnimClip> clip) : clip(std::move(clip)) {}
    LegacyAnimation(const LegacyAnimation& other) : ComponentOf(other), clip(other.clip) {}

    bool isGameComponent() const override { return false; }
    /// the default clip
    std::shared_ptr<const AnimClip> clip;

    /// plays the default clip from its start (again, when it is playing)
    void play();
    bool isPlaying() const { return m_playing; }
    /// seconds into the playing clip
    double time() const { return m_time; }
    /// called by the loop every frame: advances and poses the playing clip
    void onFrame() override;

private:
    bool m_playing = false;
    double m_time = 0.0;
};

/// The engine service that steps every active animator in the animation slot, in the order the
/// animators were created.
class AnimationSystem final : public Service, public Subsystem {
public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem() override;

    /// called by the loop once per frame, after sequences (dt: the frame's game time, s)
    void onAnimate(float dt) override;

    /// called by Animator when it is created and destroyed
    void add(Animator& animator);
    void remove(Animator& animator);
    size_t count() const { return m_animators.size(); }

private:
    Engine& m_engine;
    std::vector<Animator*> m_animators;  ///< creation order; nullptr holes while stepping
    bool m_stepping = false;
    bool m_holes = false;
};

}  // namespace ju
