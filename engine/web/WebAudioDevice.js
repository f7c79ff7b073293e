// The browser's side of WebAudioDevice: decoded buffers by path, effects
// and music each in a context of their own behind a gain for the mix.
mergeInto(LibraryManager.library, {
  $tumbletopAudio: null,

  $tumbletopAudioBus: function () {
    var Context = window.AudioContext || window.webkitAudioContext;
    var context = new Context();
    var gain = context.createGain();
    gain.connect(context.destination);
    // Paused by the game, as opposed to waiting for the player's first touch.
    return { context: context, gain: gain, paused: false };
  },

  $tumbletopAudioWake__deps: ['$tumbletopAudio'],
  $tumbletopAudioWake: function (bus) {
    if (!bus.paused && bus.context.state !== 'running') bus.context.resume().catch(function () {});
  },

  // The buffer of a file, decoded once; `then` runs when it is ready.
  $tumbletopAudioBuffer__deps: ['$tumbletopAudio', '$FS'],
  $tumbletopAudioBuffer: function (path, then) {
    var audio = tumbletopAudio;
    var entry = audio.buffers[path];
    if (!entry) {
      entry = audio.buffers[path] = { buffer: null, waiting: [] };
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        err('[engine] cannot load sound \'' + path + '\': no such file');
        return;
      }
      // Decoding needs a buffer of its own (it detaches what it is given).
      var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      audio.effects.context.decodeAudioData(copy).then(function (buffer) {
        entry.buffer = buffer;
        entry.waiting.forEach(function (call) { call(buffer); });
        entry.waiting = [];
      }, function () {
        err('[engine] cannot load sound \'' + path + '\': the browser cannot decode it');
      });
    }
    if (!then) return;
    if (entry.buffer) then(entry.buffer);
    else entry.waiting.push(then);
  },

  $tumbletopAudioStart: function (bus, buffer, loop) {
    var source = bus.context.createBufferSource();
    source.buffer = buffer;
    source.loop = loop;
    source.connect(bus.gain);
    source.start();
    return source;
  },

  tumbletop_audio_open__deps: ['$tumbletopAudio', '$tumbletopAudioBus', '$tumbletopAudioWake'],
  tumbletop_audio_open: function () {
    if (!(window.AudioContext || window.webkitAudioContext)) return 0;
    var audio = tumbletopAudio = {
      effects: tumbletopAudioBus(), music: tumbletopAudioBus(), buffers: {}, playing: {},
      musicSource: null, musicPath: null,
    };
    // For the page's tests, which look at what plays.
    Module['audio'] = audio;
    // Browsers let sound start only from the player's own touch or key.
    var wake = function () {
      if (tumbletopAudio !== audio) return;
      tumbletopAudioWake(audio.effects);
      tumbletopAudioWake(audio.music);
    };
    ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
      window.addEventListener(type, wake, true);
    });
    return 1;
  },

  tumbletop_audio_decode__deps: ['$tumbletopAudioBuffer'],
  tumbletop_audio_decode: function (path) {
    if (tumbletopAudio) tumbletopAudioBuffer(UTF8ToString(path), null);
  },

  tumbletop_audio_play_effect__deps: ['$tumbletopAudioBuffer', '$tumbletopAudioStart'],
  tumbletop_audio_play_effect: function (id, path, loop) {
    var audio = tumbletopAudio;
    if (!audio) return;
    // A one-shot effect still decoding when asked for plays as soon as it can.
    audio.playing[id] = null;
    tumbletopAudioBuffer(UTF8ToString(path), function (buffer) {
      if (tumbletopAudio !== audio || !(id in audio.playing)) return;
      var source = tumbletopAudioStart(audio.effects, buffer, !!loop);
      audio.playing[id] = source;
      source.onended = function () { delete audio.playing[id]; };
    });
  },

  tumbletop_audio_stop_effect: function (id) {
    var audio = tumbletopAudio;
    if (!audio || !(id in audio.playing)) return;
    if (audio.playing[id]) audio.playing[id].stop();
    delete audio.playing[id];
  },

  $tumbletopAudioPause__deps: ['$tumbletopAudioWake'],
  $tumbletopAudioPause: function (bus, paused) {
    bus.paused = paused;
    if (paused) bus.context.suspend().catch(function () {});
    else tumbletopAudioWake(bus);
  },

  tumbletop_audio_pause_effects__deps: ['$tumbletopAudioPause'],
  tumbletop_audio_pause_effects: function (paused) {
    if (tumbletopAudio) tumbletopAudioPause(tumbletopAudio.effects, !!paused);
  },

  tumbletop_audio_play_music__deps: ['$tumbletopAudioBuffer', '$tumbletopAudioStart'],
  tumbletop_audio_play_music: function (path, loop) {
    var audio = tumbletopAudio;
    if (!audio) return;
    var name = UTF8ToString(path);
    if (audio.musicSource) audio.musicSource.stop();
    audio.musicSource = null;
    audio.musicPath = name;
    tumbletopAudioBuffer(name, function (buffer) {
      if (tumbletopAudio !== audio || audio.musicPath !== name || audio.musicSource) return;
      audio.musicSource = tumbletopAudioStart(audio.music, buffer, !!loop);
    });
  },

  tumbletop_audio_stop_music: function () {
    var audio = tumbletopAudio;
    if (!audio) return;
    if (audio.musicSource) audio.musicSource.stop();
    audio.musicSource = null;
    audio.musicPath = null;
  },

  tumbletop_audio_pause_music__deps: ['$tumbletopAudioPause'],
  tumbletop_audio_pause_music: function (paused) {
    if (tumbletopAudio) tumbletopAudioPause(tumbletopAudio.music, !!paused);
  },

  tumbletop_audio_set_mix: function (effects, music) {
    var audio = tumbletopAudio;
    if (!audio) return;
    audio.effects.gain.gain.value = Math.max(0, Math.min(1, effects));
    audio.music.gain.gain.value = Math.max(0, Math.min(1, music));
  },

  tumbletop_audio_close: function () {
    var audio = tumbletopAudio;
    if (!audio) return;
    tumbletopAudio = null;
    audio.effects.context.close();
    audio.music.context.close();
  },
});
