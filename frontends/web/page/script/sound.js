// The nine cues on WebAudio: kept as WAVE bytes until the player's first key,
// click or touch lets the page start an AudioContext, then decoded (the
// level-up cue by decodeMsAdpcm) and played one at a time. Between sounds the
// context is suspended.
const waves = {};          // WAVE bytes by cue, until the sound is started
const sounds = {};         // AudioBuffers by cue
let audio = null;          // the AudioContext, made on the first key or click
let playing = null;        // the source now sounding
let soundDone = null;      // resolves the wait for a waited sound
let soundStarted = false;  // the browser has let the AudioContext run once

function decodeSound(cue, bytes) {
  audio.decodeAudioData(bytes.slice().buffer).then((buffer) => { sounds[cue] = buffer; }, () => {
    const pcm = decodeMsAdpcm(bytes);
    if (!pcm || pcm.channels[0].length === 0) return;
    const buffer = audio.createBuffer(pcm.channels.length, pcm.channels[0].length, pcm.rate);
    pcm.channels.forEach((samples, c) => buffer.copyToChannel(samples, c));
    sounds[cue] = buffer;
  });
}

// Browsers start sound only from a key or a click.
function startSound() {
  if (audio) {
    if (audio.state === 'suspended') audio.resume().catch(() => {});
    return;
  }
  try {
    audio = new AudioContext();
  } catch (error) {
    audio = null;
    return;
  }
  audio.addEventListener('statechange', () => {
    if (audio.state !== 'running') return;
    soundStarted = true;
    restSound();
  });
  if (audio.state === 'running') soundStarted = true;
  for (const cue of Object.keys(waves)) {
    decodeSound(cue, waves[cue]);
    delete waves[cue];
  }
}

// Between sounds the context is suspended, so that the sound thread does
// not mix silence while the game stands still.
function restSound() {
  if (audio && !playing && audio.state === 'running') audio.suspend().catch(() => {});
}

function finishSound() {
  if (soundDone) { const resolve = soundDone; soundDone = null; resolve(); }
}

Object.assign(QV, {
  offerSound(cue, bytes) { waves[cue] = bytes; },
  // The cues decoded so far, once the sound has started.
  decodedSounds() { return Object.keys(sounds).map(Number).sort(); },
  // 1 when the cue now sounds, 0 without sound (nothing to wait for).
  playSound(cue) {
    if (!audio || !soundStarted || audio.state === 'closed' || !sounds[cue]) return 0;
    if (audio.state === 'suspended') audio.resume().catch(() => {});
    if (playing) {
      playing.onended = null;
      try { playing.stop(); } catch (error) { /* already ended */ }
      playing = null;
      finishSound();
    }
    const source = audio.createBufferSource();
    source.buffer = sounds[cue];
    source.connect(audio.destination);
    source.onended = () => {
      if (playing === source) playing = null;
      finishSound();
      restSound();
    };
    source.start();
    playing = source;
    return 1;
  },
  // A sound that never reports its end must not hang the game.
  soundEnded() {
    const length = playing ? playing.buffer.duration * 1000 : 0;
    return new Promise((resolve) => {
      soundDone = resolve;
      setTimeout(finishSound, length + 500);
    });
  },
});
