/*
 * Keeps the listed sounds and the sources that play them. Initialize opens the FSOUND output and
 * reads the list; a play then finds its sound, loads the sample if needed and adds an entry to
 * m_Sources. Update has to be called regularly, as it drops ended sources and unused samples.
 * Entries are removed through DestroyEntry, which also clears the owner's pointer. Nothing here
 * locks, so calls from several threads need outside ordering.
 */
#include "sound/Tonevale.h"

#include "platform/fmod/fmod.h"

#include <algorithm>
#include <climits>
#include <fstream>

Tonevale* Tonevale::msInstancePtr = nullptr;

namespace {

constexpr float kLeastVersion = 3.75f;
constexpr std::size_t kShortestArgument = 4;  // arguments this short keep the defaults
constexpr std::streamsize kLineLimit = 256;   // 255 characters and the terminator

}  // namespace

// Created on first use. After Release the next call makes a new instance that needs Initialize
// again, and pointers from before are invalid.
Tonevale* Tonevale::GetInstance() {
    if (msInstancePtr == nullptr) msInstancePtr = new Tonevale();
    return msInstancePtr;
}

void Tonevale::Release() {
    delete msInstancePtr;
    msInstancePtr = nullptr;
}

Tonevale::~Tonevale() {
    ReleaseAll();
    // ReleaseAll does nothing without a successful Initialize, yet sources may have been created
    // by then; this call destroys those.
    DestroyAllSources();
}

void Tonevale::Initialize(const std::string& folder, const std::string& listFile) {
    if (m_bInitialized) return;
    // Four characters or fewer keep the default: "Snd/" is ignored, "Sound/" is taken. The folder
    // is joined to file names as it is, so it must end in a separator.
    if (folder.size() > kShortestArgument) m_strFolder = folder;
    if (listFile.size() > kShortestArgument) m_strListFile = listFile;

    if (FSOUND_GetVersion() < kLeastVersion) throw kLeastVersion;
    FSOUND_SetOutput(FSOUND_OUTPUT_SYSTEM);
    FSOUND_SetDriver(0);
    FSOUND_SetMixer(FSOUND_MIXER_AUTO);
    FSOUND_3D_SetRolloffFactor(0.0f);
    if (!FSOUND_Init(44100, 32, 0)) throw "Failed to create the FMod driver object";

    ReadSoundList();
    // Set last, so a throw above leaves it 0 and Initialize can be called again.
    m_bInitialized = 1;
}

void Tonevale::ReadSoundList() {
    std::string listPath = m_strFolder + m_strListFile;
    // Only the list's own path is changed. The sounds' paths keep the folder's backslashes, and a
    // play by path must spell them the same way.
    std::replace(listPath.begin(), listPath.end(), '\\', '/');
    std::ifstream file(listPath);
    char line[kLineLimit];
    int id = 0;
    // A line over the limit fails the stream: its first 255 characters are
    // the last sound read.
    while (!file.eof() && !file.fail()) {
        file.getline(line, kLineLimit);
        std::string name(line);
        // Lists written on Windows end their lines in CR LF.
        if (!name.empty() && name.back() == '\r') name.pop_back();
        // Blank lines get an entry too; skipping one would shift the ids of the sounds after it.
        SOUND_BUFFER& sound = m_Sounds.emplace_back();
        sound.id = id;
        sound.path = m_strFolder + name;
        m_SoundByID.emplace(sound.id, &sound);
        // emplace keeps the first entry of a repeated path. A play by id goes on through the path,
        // so the later id plays through the first entry's buffer.
        m_SoundByPath.emplace(sound.path, &sound);
        ++id;
    }
}

void Tonevale::ReleaseAll() {
    if (!m_bInitialized) return;
    // The order matters: sources detach from buffers that must still exist, the maps point into
    // m_Sounds, and samples are freed before FSOUND closes.
    DestroyAllSources();
    m_SoundByID.clear();
    m_SoundByPath.clear();
    m_Sounds.clear();  // each buffer frees its sample
    FSOUND_Close();
    m_bInitialized = 0;
}

void Tonevale::DestroyAllSources() {
    for (auto entry = m_Sources.begin(); entry != m_Sources.end();) entry = DestroyEntry(entry);
}

// Returns the entry after the erased one, so a loop can go on from it.
Tonevale::SourceList::iterator Tonevale::DestroyEntry(SourceList::iterator entry) {
    entry->source->Stop();
    // NOTE: every destruction clears the slot, so an owner never keeps a
    // pointer to a source that Update released.
    if (entry->ownerSlot != nullptr) *entry->ownerSlot = nullptr;
    return m_Sources.erase(entry);
}

void Tonevale::Update(const SVector3& listener) {
    m_vListener = listener;
    for (auto entry = m_Sources.begin(); entry != m_Sources.end();) {
        entry->source->UpdateStatus();
        // A source that was never played counts as stopped too, so with autoRelease it lasts only
        // until the next Update unless Play comes first.
        if (entry->autoRelease && entry->source->IsStopped()) {
            entry = DestroyEntry(entry);
        } else {
            ++entry;
        }
    }
    // Runs after the sources, so a sample goes in the same call as its last source. A buffer from
    // Buffer_Create that no source has attached goes here as well, so its pointer must not be kept
    // across an Update.
    for (SOUND_BUFFER& sound : m_Sounds) {
        if (sound.buffer && sound.buffer->GetRefrence() == 0) sound.buffer.reset();
    }
}

int Tonevale::Play2D(int id, SoundSource::Type type, bool loop) {
    // Nothing is started while muted, so the sound does not come in when the mute ends.
    if (m_bMuted) return 0;
    return Play(id, type, SVector3(0.0f, 0.0f, 0.0f), loop);
}

int Tonevale::Play(int id, SoundSource::Type type, const SVector3& pos, bool loop) {
    auto sound = m_SoundByID.find(id);
    if (sound == m_SoundByID.end()) return -1;
    return Play(sound->second->path, type, pos, loop);
}

int Tonevale::Play(const std::string& path, SoundSource::Type type, const SVector3& pos, bool loop) {
    SoundBuffer* buffer = Buffer_Create(path.c_str());
    if (buffer == nullptr) return -1;
    SoundSource* source = Source_Create(type, true, true);
    source->SetBuffer(buffer);
    source->SetPos(pos);
    // A new source loops by default, so a one-shot sound has to be switched. There is no channel
    // yet: this only stores the flag, and Play applies it.
    if (source->GetLooping() != loop) source->SetLooping(loop);
    source->Play();
    // Source_Create appended the entry and nothing was added since, so the last one is this
    // source's. The handle is returned even when no channel was free; Update then removes the
    // entry.
    return m_Sources.back().handle;
}

// A handle whose source is already gone is ignored, and so is the 0 of a muted play, since handles
// start at 1.
void Tonevale::Stop(int handle) {
    if (handle == -1) return;
    auto entry = std::find_if(m_Sources.begin(), m_Sources.end(),
                              [handle](const SOURCE_ENTRY& e) { return e.handle == handle; });
    if (entry != m_Sources.end()) DestroyEntry(entry);
}

void Tonevale::StopSpecialSounds(SoundSource::Type type) {
    for (auto entry = m_Sources.begin(); entry != m_Sources.end();) {
        if (entry->source->GetType() == type) {
            entry = DestroyEntry(entry);
        } else {
            ++entry;
        }
    }
}

void Tonevale::MuteAll(bool mute) {
    if (mute == m_bMuted) return;
    for (const SOURCE_ENTRY& entry : m_Sources) {
        int channel = entry.source->GetFModChannel();
        if (channel != -1) FSOUND_SetMute(channel, mute);
    }
    m_bMuted = mute;
}

SoundBuffer* Tonevale::Buffer_Create(int id) {
    if (id <= 0) return nullptr;
    auto sound = m_SoundByID.find(id);
    if (sound == m_SoundByID.end()) throw id;
    return Source_Load(*sound->second);
}

SoundBuffer* Tonevale::Buffer_Create(const char* path) {
    if (path == nullptr) return nullptr;
    auto sound = m_SoundByPath.find(path);
    if (sound == m_SoundByPath.end()) return nullptr;
    return Source_Load(*sound->second);
}

SoundBuffer* Tonevale::Source_Load(SOUND_BUFFER& sound) {
    if (sound.buffer) return sound.buffer.get();
    auto buffer = std::make_unique<SoundBuffer>();
    // A failed load stores nothing, so the next play tries the file again.
    if (!buffer->ReadWavBuffer(sound.path.c_str())) return nullptr;
    sound.buffer = std::move(buffer);
    return sound.buffer.get();
}

SoundSource* Tonevale::Source_Create(SoundSource::Type type, bool flag, bool autoRelease) {
    return AddSource(type, flag, autoRelease, nullptr, m_nCreatedPlain);
}

SoundSource* Tonevale::Source_Create(SoundSource::Type type, bool flag, bool autoRelease,
                                     SoundSource** ownerSlot) {
    return AddSource(type, flag, autoRelease, ownerSlot, m_nCreatedOwned);
}

// The id comes from the caller's counter and the handle from one shared count. The two
// Source_Create overloads can therefore give the same id, while the handle tells the entries
// apart.
SoundSource* Tonevale::AddSource(SoundSource::Type type, bool flag, bool autoRelease, SoundSource** ownerSlot,
                                 int& counter) {
    SOURCE_ENTRY& entry = m_Sources.emplace_back();
    entry.autoRelease = autoRelease;
    entry.source = std::make_unique<SoundSource>(++counter, type, flag);
    entry.ownerSlot = ownerSlot;
    entry.handle = m_nNextHandle;
    // Handles stay positive: 0 means muted and -1 failure.
    m_nNextHandle = m_nNextHandle == INT_MAX ? 1 : m_nNextHandle + 1;
    return entry.source.get();
}

void Tonevale::Source_Destroy(SoundSource* source) {
    auto entry = std::find_if(m_Sources.begin(), m_Sources.end(),
                              [source](const SOURCE_ENTRY& e) { return e.source.get() == source; });
    if (entry != m_Sources.end()) DestroyEntry(entry);
}

void Tonevale::Source_Destroy(int id) {
    auto entry = std::find_if(m_Sources.begin(), m_Sources.end(),
                              [id](const SOURCE_ENTRY& e) { return e.source->GetID() == id; });
    if (entry != m_Sources.end()) DestroyEntry(entry);
}

// Here n is a position in the list, for walking it from 0 until false; path and id are left
// untouched then.
bool Tonevale::EnumSoundFile(int n, std::string& path, int& id) const {
    if (n < 0 || static_cast<std::size_t>(n) >= m_Sounds.size()) return false;
    const SOUND_BUFFER& sound = m_Sounds[static_cast<std::size_t>(n)];
    path = sound.path;
    id = sound.id;
    return true;
}
