#pragma once
// The process-wide sound player. A sound is named by its 0-based line in the
// sound list file; its sample loads on first play and is freed by Update once
// no source uses it. Handles returned by Play are small positive numbers that
// name a source entry (never an address), 0 when muted and -1 on failure.

#include "sound/SVector3.h"
#include "sound/SoundBuffer.h"
#include "sound/SoundSource.h"

#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>

class Tonevale {
public:
    // One listed sound.
    struct SOUND_BUFFER {
        int id = 0;                           // line number, from 0
        std::string path;                     // folder + line
        std::unique_ptr<SoundBuffer> buffer;  // null until first played
    };

    static Tonevale* GetInstance();
    static void Release();

    Tonevale(const Tonevale&) = delete;
    Tonevale& operator=(const Tonevale&) = delete;

    // Starts the sound output and reads the list. Throws the float 3.75 for
    // too old an FSOUND, or a text when its output cannot start.
    void Initialize(const std::string& folder, const std::string& listFile);
    void ReleaseAll();
    void Update(const SVector3& listener);

    int Play2D(int id, SoundSource::Type type, bool loop);
    int Play(int id, SoundSource::Type type, const SVector3& pos, bool loop);
    int Play(const std::string& path, SoundSource::Type type, const SVector3& pos, bool loop);
    void Stop(int handle);
    void StopSpecialSounds(SoundSource::Type type);
    void MuteAll(bool mute);

    // Null for ids from 0 down; throws the id when it is not listed.
    SoundBuffer* Buffer_Create(int id);
    // Null unless the path is exactly a listed one (folder + line).
    SoundBuffer* Buffer_Create(const char* path);

    SoundSource* Source_Create(SoundSource::Type type, bool flag, bool autoRelease);
    // The owner slot is cleared when the library destroys the source.
    SoundSource* Source_Create(SoundSource::Type type, bool flag, bool autoRelease, SoundSource** ownerSlot);
    void Source_Destroy(SoundSource* source);
    void Source_Destroy(int id);

    bool EnumSoundFile(int n, std::string& path, int& id) const;

    void Listener_SetPos(const SVector3& pos) { m_vListener = pos; }
    const SVector3& Listener_GetPos() const { return m_vListener; }

    bool IsTypeEnabled(SoundSource::Type) const { return true; }
    float GetTypeVolume(SoundSource::Type) const { return m_bMuted ? 0.0f : 1.0f; }

protected:
    SoundBuffer* Source_Load(SOUND_BUFFER& sound);

private:
    // The singleton's record of a source.
    struct SOURCE_ENTRY {
        bool autoRelease = false;
        std::unique_ptr<SoundSource> source;
        SoundSource** ownerSlot = nullptr;
        int handle = 0;
    };
    using SourceList = std::list<SOURCE_ENTRY>;

    Tonevale() = default;
    ~Tonevale();

    void ReadSoundList();
    SoundSource* AddSource(SoundSource::Type type, bool flag, bool autoRelease, SoundSource** ownerSlot,
                           int& counter);
    // Stops and destroys the entry's source, clears its owner slot, removes it.
    SourceList::iterator DestroyEntry(SourceList::iterator entry);
    void DestroyAllSources();

    static Tonevale* msInstancePtr;

    int m_bInitialized = 0;
    std::string m_strFolder = "Sound\\";
    std::string m_strListFile = "Sound.ini";
    SVector3 m_vListener;
    bool m_bMuted = false;

    std::deque<SOUND_BUFFER> m_Sounds;  // file order; references stay valid on growth
    std::map<int, SOUND_BUFFER*> m_SoundByID;
    std::map<std::string, SOUND_BUFFER*> m_SoundByPath;

    // Declared after the sounds: sources detach from buffers as they go.
    SourceList m_Sources;
    int m_nNextHandle = 1;
    int m_nCreatedPlain = 0;  // ids of the three-argument Source_Create
    int m_nCreatedOwned = 0;  // ids of the four-argument Source_Create
};
