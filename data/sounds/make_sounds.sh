#!/bin/sh
# Regenerates the sound effects in this folder with sox (22050 Hz, mono, 16-bit). The WAV files are
# kept in the repository, so building or running the game never needs sox.
set -e
cd "$(dirname "$0")"
S="sox -n -r 22050 -c 1 -b 16"
$S click.wav        synth 0.035 sine 1800 fade 0 0.035 0.03 vol 0.6
$S popup.wav        synth 0.15 sine 400:900 fade 0.005 0.15 0.05 vol 0.5
$S close.wav        synth 0.12 sine 900:400 fade 0.005 0.12 0.05 vol 0.5
$S ok.wav           synth 0.08 sine 660 : synth 0.1 sine 880 fade 0 0.1 0.06 vol 0.5
$S cancel.wav       synth 0.08 sine 440 : synth 0.12 sine 330 fade 0 0.12 0.08 vol 0.5
$S error.wav        synth 0.25 square 220 fade 0 0.25 0.08 vol 0.3
$S success.wav      synth 0.07 sine 523 : synth 0.07 sine 659 : synth 0.16 sine 784 fade 0 0.16 0.1 vol 0.5
$S whoosh.wav       synth 0.35 pinknoise fade q 0.15 0.35 0.2 sinc 300-2500 vol 0.7
$S jump.wav         synth 0.2 sawtooth 150:110 tremolo 30 40 fade 0.01 0.2 0.1 lowpass 900 vol 0.6
$S bounce.wav       synth 0.18 sine 320:110 fade 0 0.18 0.15 vol 0.8
$S boing.wav        synth 0.45 sine 300:180 tremolo 9 40 fade 0 0.45 0.3 vol 0.6
$S dunk.wav         synth 0.4 brownnoise sine mix 90:50 fade 0 0.4 0.35 vol 0.8
$S smash.wav        synth 0.5 whitenoise fade 0 0.5 0.45 lowpass 3000 vol 0.6
$S glass.wav        synth 0.5 whitenoise sine mix 3100 vol 0.4 fade 0 0.5 0.45 highpass 2000
$S wood.wav         synth 0.12 pinknoise fade 0 0.12 0.11 bandpass 700 300 vol 0.9
$S coin.wav         synth 0.07 square 988 : synth 0.2 square 1319 fade 0 0.2 0.15 vol 0.25
$S perfect.wav      synth 0.3 sine 523 sine mix 659 sine mix 784 fade 0 0.3 0.2 vol 0.5
$S tick.wav         synth 0.06 sine 1200 fade 0 0.06 0.04 vol 0.5
$S win_theme.wav    synth 0.25 sine 523 : synth 0.25 sine 659 : synth 0.25 sine 784 : synth 0.6 sine 1047 fade 0 0.6 0.4 : synth 0.25 sine 784 : synth 0.8 sine 1047 fade 0 0.8 0.6 vol 0.5
$S fail.wav         synth 0.2 sine 392 : synth 0.2 sine 330 : synth 0.45 sine 262 fade 0 0.45 0.35 vol 0.5
$S ambience_loop.wav synth 2.0 brownnoise lowpass 500 vol 0.35
$S wind_loop.wav    synth 1.5 pinknoise bandpass 900 600 vol 0.5
$S explosion.wav    synth 0.7 brownnoise fade 0 0.7 0.65 vol 0.9
$S lightning.wav    synth 0.4 whitenoise tremolo 25 90 fade 0 0.4 0.35 vol 0.5
$S flames.wav       synth 0.6 pinknoise lowpass 1200 fade 0.05 0.6 0.3 vol 0.6
$S portal.wav       synth 0.4 sine 200:1200 tremolo 18 50 fade 0 0.4 0.15 vol 0.5
$S bonebreak.wav    synth 0.09 whitenoise sine mix 120 fade 0 0.09 0.08 vol 0.8
$S voice.wav        synth 0.3 sawtooth 320:200 lowpass 1400 fade 0.02 0.3 0.15 vol 0.5
$S progress_loop.wav synth 0.5 sine 600:900 vol 0.3
$S helicopter_loop.wav synth 1.0 brownnoise tremolo 12 95 lowpass 700 vol 0.6
$S wiggle.wav       synth 0.25 sine 700:760 tremolo 20 60 fade 0 0.25 0.1 vol 0.4
# Each map's ambience loop and the short intro theme that greets it.
$S ambience_tutorial.wav synth 3.0 brownnoise lowpass 400 tremolo 0.5 20 vol 0.3
$S ambience_gym.wav      synth 3.0 brownnoise sine mix 60 lowpass 350 vol 0.3
$S ambience_harbour.wav  synth 4.0 pinknoise lowpass 700 tremolo 0.25 70 vol 0.35
$S ambience_rooftops.wav synth 3.0 pinknoise bandpass 1200 800 tremolo 0.4 50 vol 0.3
$S ambience_bonus.wav    synth 3.0 pinknoise highpass 3000 tremolo 3 40 vol 0.15
$S intro_tutorial.wav    synth 0.2 sine 392 : synth 0.2 sine 523 : synth 0.5 sine 659 fade 0 0.5 0.3 vol 0.45
$S intro_gym.wav         synth 0.15 square 330 : synth 0.15 square 440 : synth 0.15 square 554 : synth 0.45 square 659 fade 0 0.45 0.3 vol 0.2
$S intro_harbour.wav     synth 0.3 sine 294 : synth 0.3 sine 370 : synth 0.6 sine 440 fade 0 0.6 0.4 vol 0.45
$S intro_rooftops.wav    synth 0.18 triangle 440 : synth 0.18 triangle 587 : synth 0.18 triangle 740 : synth 0.5 triangle 880 fade 0 0.5 0.35 vol 0.4
$S intro_bonus.wav       synth 0.12 sine 784 : synth 0.12 sine 988 : synth 0.12 sine 1175 : synth 0.4 sine 1568 fade 0 0.4 0.3 vol 0.35
